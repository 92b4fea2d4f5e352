// The declared layering (docs/architecture.md) against the includes of every source file: a folder
// may include itself and the folders its row names, nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = PROJECT_SOURCE_DIR_PATH;

std::string Trim(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '`'; };
  while (!s.empty() && blank(s.front())) s.erase(s.begin());
  while (!s.empty() && blank(s.back())) s.pop_back();
  return s;
}

// "| folder | a, b |" rows of the table headed "| folder | may include |", up to its first
// non-table line (the document has other tables).
std::map<std::string, std::set<std::string>> DeclaredLayering() {
  std::map<std::string, std::set<std::string>> allowed;
  std::ifstream in(kRoot / "docs/architecture.md");
  bool in_table = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| folder | may include |", 0) == 0) {
      in_table = true;
      continue;
    }
    if (!in_table) continue;
    if (line.rfind("|", 0) != 0) break;
    if (line.find("---") != std::string::npos) continue;
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trim(cell));
    if (cells.size() < 2) continue;
    std::set<std::string>& uses = allowed[cells[0]];
    std::stringstream list(cells[1]);
    for (std::string name; std::getline(list, name, ',');) {
      if (name = Trim(name); !name.empty() && name != "—") uses.insert(name);
    }
  }
  return allowed;
}

// The table row a repository path belongs to: the longest row naming it or a folder above it
// ("script/lua_table/x.h" is in row "script/lua_table" when there is one, else in "script").
std::string RowOf(const std::map<std::string, std::set<std::string>>& allowed, const std::string& path) {
  std::string best;
  for (const auto& [row, uses] : allowed) {
    if (path.rfind(row + "/", 0) == 0 && row.size() > best.size()) best = row;
  }
  return best;
}

// One `#include "folder/..."` of a source file in a table row's folder, with the row it reaches.
struct FolderInclude {
  std::string where;  // "net/aes.cpp:4"
  std::string included;
  std::string from;
  std::string to;
};

std::vector<FolderInclude> FolderIncludes(const std::map<std::string, std::set<std::string>>& allowed) {
  std::set<std::string> top_folders;
  for (const auto& entry : fs::directory_iterator(kRoot)) {
    if (entry.is_directory()) top_folders.insert(entry.path().filename().string());
  }
  std::vector<FolderInclude> includes;
  for (const auto& [folder, uses] : allowed) {
    if (!fs::is_directory(kRoot / folder)) continue;  // reported by the test below
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string path = fs::relative(entry.path(), kRoot).string();
      if (RowOf(allowed, path) != folder) continue;  // a sub-folder with a row of its own
      std::ifstream in(entry.path());
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("#include \"", 0) != 0) continue;
        const std::string included = line.substr(10, line.find('"', 10) - 10);
        if (!top_folders.contains(included.substr(0, included.find('/')))) continue;  // a system or build header
        includes.push_back({path + ":" + std::to_string(number), included, folder, RowOf(allowed, included)});
      }
    }
  }
  return includes;
}

TEST(Layering, EveryIncludeFollowsTheDeclaredTable) {
  const auto allowed = DeclaredLayering();
  ASSERT_TRUE(allowed.contains("engine") && allowed.at("engine").empty()) << "docs/architecture.md lost its table";
  for (const auto& [folder, uses] : allowed) {
    ASSERT_TRUE(fs::is_directory(kRoot / folder)) << folder << " is in the table but not in the tree";
  }
  const std::vector<FolderInclude> includes = FolderIncludes(allowed);
  EXPECT_GT(includes.size(), 100u);
  std::string list;
  for (const FolderInclude& include : includes) {
    if (include.to != include.from && !allowed.at(include.from).contains(include.to)) {
      list += "\n  " + include.where + " includes " + include.included;
    }
  }
  EXPECT_TRUE(list.empty()) << "includes the layering in docs/architecture.md does not allow:" << list;
}

// A row names only what its folder uses, so the table shows the real edges and a dropped use
// shrinks it.
TEST(Layering, EveryDeclaredEdgeIsUsed) {
  const auto allowed = DeclaredLayering();
  std::set<std::pair<std::string, std::string>> used;
  for (const FolderInclude& include : FolderIncludes(allowed)) used.insert({include.from, include.to});
  std::string list;
  for (const auto& [folder, uses] : allowed) {
    for (const std::string& to : uses) {
      if (!used.contains({folder, to})) list += "\n  " + folder + " -> " + to;
    }
  }
  EXPECT_TRUE(list.empty()) << "edges of docs/architecture.md no file of the folder uses:" << list;
}

// The table itself is a ladder: no folder may reach itself through the folders it uses, so the
// layers can be read, built and tested bottom to top.
TEST(Layering, TheDeclaredTableHasNoCycle) {
  const auto allowed = DeclaredLayering();
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  std::string cycle;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    if (!cycle.empty() || state[folder] == 2) return;
    if (state[folder] == 1) {
      for (auto it = std::find(path.begin(), path.end(), folder); it != path.end(); ++it) cycle += *it + " -> ";
      cycle += folder;
      return;
    }
    state[folder] = 1;
    path.push_back(folder);
    if (auto row = allowed.find(folder); row != allowed.end()) {
      for (const std::string& used : row->second) {
        EXPECT_TRUE(allowed.contains(used)) << folder << " uses " << used << ", which has no row";
        visit(used);
      }
    }
    path.pop_back();
    state[folder] = 2;
  };
  for (const auto& [folder, uses] : allowed) visit(folder);
  EXPECT_TRUE(cycle.empty()) << "the layering in docs/architecture.md has a cycle: " << cycle;
}

}  // namespace
