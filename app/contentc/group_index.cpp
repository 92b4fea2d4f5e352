// Filing include globs by their literal start, and looking a key up.
#include "app/contentc/group_index.h"

#include <algorithm>

#include "app/contentc/key_glob.h"

namespace contentc {

namespace {
bool IsWild(std::string_view segment) { return segment.find_first_of("*?") != std::string_view::npos; }

// The glob's segments before its first wildcard segment ("Assets/Res/*.png": "Assets/Res"). Every key
// it matches starts with these segments, since a literal segment matches only itself.
std::string LiteralPrefix(std::string_view glob) {
  std::size_t end = 0;  // the end of the literal segments taken so far
  for (std::size_t start = 0;;) {
    const std::size_t cut = glob.find('/', start);
    const std::string_view segment = glob.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    // The last segment stays out even when literal: its glob then names one key, still found below.
    if (IsWild(segment) || cut == std::string_view::npos) return std::string(glob.substr(0, end));
    end = cut;
    start = cut + 1;
  }
}

// What follows the last wildcard of the glob's last segment ("**/*.png": ".png"); "" when that
// segment ends in a wildcard.
std::string LiteralTail(std::string_view glob) {
  const std::size_t last_wild = glob.find_last_of("*?/");
  return std::string(last_wild == std::string_view::npos ? glob : glob.substr(last_wild + 1));
}
}  // namespace

GroupIndex::GroupIndex(const std::vector<Group>& groups) {
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const std::string& glob : groups[g].include) by_prefix_[LiteralPrefix(glob)].push_back({g, glob, LiteralTail(glob)});
  }
}

std::vector<std::size_t> GroupIndex::Matching(std::string_view key, std::size_t limit) const {
  // Every glob that can match: those filed under "", under each folder of the key, and under the
  // whole key (a glob such as "Assets/**" matches the key "Assets").
  std::vector<const Glob*> candidates;
  auto collect = [&](std::string_view prefix) {
    auto it = by_prefix_.find(std::string(prefix));
    if (it == by_prefix_.end()) return;
    for (const Glob& glob : it->second) {
      if (key.ends_with(glob.tail)) candidates.push_back(&glob);
    }
  };
  collect("");
  for (std::size_t cut = key.find('/'); cut != std::string_view::npos; cut = key.find('/', cut + 1)) collect(key.substr(0, cut));
  if (!key.empty()) collect(key);
  std::sort(candidates.begin(), candidates.end(), [](const Glob* a, const Glob* b) { return a->group < b->group; });

  std::vector<std::size_t> matched;
  for (const Glob* glob : candidates) {
    if (matched.size() == limit) break;
    if (!matched.empty() && matched.back() == glob->group) continue;
    if (MatchGlob(glob->text, key)) matched.push_back(glob->group);
  }
  return matched;
}

}  // namespace contentc
