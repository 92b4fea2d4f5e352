// contentc build at scale: bundles packed on many threads give the bytes, problems and progress
// lines of a one-thread build; a failed build leaves nothing behind; a killed writer's temporary
// files are swept; the glob index picks the groups the plain matcher picks.
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "app/contentc/group_index.h"
#include "app/contentc/key_glob.h"
#include "tests/engine/content/content_fixture.h"

namespace contenttest {
namespace {

// The standard tree plus 30 data groups of a few files each (compressible and not, one empty), a
// group that takes one extension from every folder, one that names a single file, and a group that
// matches nothing.
class ManyBundles : public ContentSource {
 public:
  ManyBundles() {
    std::string groups = R"({ "bundle": "scripts", "remote": true, "include": ["Assets/Scripts/**"] },
      { "bundle": "text", "include": ["Assets/Res/Text/**"] },
      { "bundle": "media", "include": ["Assets/Res/UI/*", "Assets/Res/Audio/*.wav", "Assets/Prefabs/**", "Assets/Scenes/**"] },
      { "bundle": "notes", "remote": true, "include": ["Assets/**/*.note"] },
      { "bundle": "one", "include": ["Assets/Data/d07/only.one"] },
      { "bundle": "unused", "include": ["Assets/Nowhere/**"] })";
    for (int d = 0; d < 30; ++d) {
      const std::string folder = "Assets/Data/d" + std::string(d < 10 ? "0" : "") + std::to_string(d);
      groups += ",\n{ \"bundle\": \"data" + std::to_string(d) + "\", \"remote\": " + (d % 3 ? "true" : "false") +
                ", \"include\": [\"" + folder + "/*.bin\", \"" + folder + "/s?b/**\"] }";
      std::string noise;
      for (int i = 0; i < 3000 * (d % 4); ++i) noise.push_back(static_cast<char>((i * 2654435761u + d) >> 13));
      Write(folder + "/a.bin", noise);
      Write(folder + "/b.bin", std::string(d * 100, 'x'));
      Write(folder + "/sub/c.txt", "sub " + std::to_string(d));
      Write(folder + "/readme.note", "note " + std::to_string(d));
      if (d == 7) Write(folder + "/only.one", "one");
    }
    Write("content.json", "{ \"version\": \"1.0.0\", \"groups\": [" + groups + "] }");
  }
};

TEST(ContentcScale, ManyThreadsBuildWhatOneThreadBuilds) {
  ManyBundles source;
  testsupport::TempDir out;
  auto one = source.Build(out.File("p1"), out.File("s1"), "--jobs 1");
  ASSERT_EQ(one.exit_code, 0) << one.err;
  auto many = source.Build(out.File("p8"), out.File("s8"), "--jobs 8");
  ASSERT_EQ(many.exit_code, 0) << many.err;
  EXPECT_EQ(Files(out.File("p1")), Files(out.File("p8")));
  EXPECT_EQ(Files(out.File("s1")), Files(out.File("s8")));
  EXPECT_EQ(one.err, many.err) << "progress lines and warnings in layout order";
  EXPECT_NE(many.err.find("group 'unused' matches no file"), std::string::npos) << many.err;
  EXPECT_NE(many.out.find("35 bundles"), std::string::npos) << many.out;
}

TEST(ContentcScale, AFailedBuildReportsInLayoutOrderAndLeavesNothing) {
  ManyBundles source;
  for (const char* folder : {"d03", "d17", "d29"}) source.Write(std::string("Assets/Data/") + folder + "/sub/broken.png", "not a picture");
  testsupport::TempDir out;
  auto one = source.Build(out.File("p1"), out.File("s1"), "--jobs 1");
  auto many = source.Build(out.File("p8"), out.File("s8"), "--jobs 8");
  EXPECT_NE(many.exit_code, 0);
  EXPECT_EQ(one.err, many.err);
  const std::size_t d03 = many.err.find("d03/sub/broken.png"), d17 = many.err.find("d17/sub/broken.png"), d29 = many.err.find("d29/sub/broken.png");
  ASSERT_NE(d29, std::string::npos) << many.err;
  EXPECT_LT(d03, d17);
  EXPECT_LT(d17, d29);
  // Neither the bundles packed before the fault was known nor the folders made for them remain.
  EXPECT_FALSE(fs::exists(out.File("p8"))) << "package folder left behind";
  EXPECT_FALSE(fs::exists(out.File("s8"))) << "server folder left behind";
}

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(ContentcScale, AKilledWritersTemporaryFilesAreSwept) {
  ContentSource source;
  testsupport::TempDir out;
  const std::string dead = std::to_string(EndedProcess());
  const std::string live = std::to_string(::getpid());  // a process that still runs (this test)
  const fs::path left[] = {out.File("p/aa/text.bundle." + dead + "-4.tmp"), out.File("s/catalog_1.0.0.json." + dead + "-1.tmp")};
  for (const fs::path& file : left) WriteFile(file, "half a file");
  const fs::path running = out.File("p/aa/text.bundle." + live + "-1.tmp");
  WriteFile(running, "still being written");

  auto built = source.Build(out.File("p"), out.File("s"));
  ASSERT_EQ(built.exit_code, 0) << built.err;
  for (const fs::path& file : left) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::exists(running)) << "a live writer's file stays";
  for (const fs::path& folder : {out.File("p/aa"), out.File("s")}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path() != running) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
      }
    }
  }
}

// Every group, in layout order, with a glob matching the key: the matcher the index stands in for.
std::vector<std::size_t> EveryGroupMatching(const std::vector<contentc::Group>& groups, const std::string& key) {
  std::vector<std::size_t> matched;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const std::string& glob : groups[g].include) {
      if (contentc::MatchGlob(glob, key)) {
        matched.push_back(g);
        break;
      }
    }
  }
  return matched;
}

TEST(ContentcScale, GlobIndexPicksTheGroupsEveryGlobWouldPick) {
  const std::vector<std::vector<std::string>> globs = {
      {"Assets/Scripts/**"},
      {"Assets/Res/*.png", "Assets/Res/UI/**"},
      {"**/*.png"},
      {"Assets/Res/UI/Icons.png"},
      {"Assets/*/Text/*"},
      {"**"},
      {"Assets/**"},
      {"Assets"},
      {"Ass?ts/Res/**/x*.txt"},
      {"Assets/Res/UI/*.p?g", "Assets/Scripts/*.txt"},
      {"*.json"},
      {"Assets/Scripts/**/Main.txt"},
  };
  const std::vector<std::string> keys = {
      "Assets/Scripts/Main.txt", "Assets/Scripts/Game/Main.txt", "Assets/Res/Icons.png", "Assets/Res/UI/Icons.png",
      "Assets/Res/UI/Deep/Icons.png", "Assets/Res/Text/English.txt", "Assets/Res/a/b/xy.txt", "Assets", "Assets/x",
      "settings.json", "Other/thing.json", "Other/pic.png", "Assetsx/Res/x.txt", "Assets/Res/UI/Icons.pxg",
  };
  std::vector<contentc::Group> groups;
  for (const auto& include : globs) groups.push_back({"g" + std::to_string(groups.size()), false, include});
  // Each glob alone, and all of them in two orders: precedence is layout order, whatever the files.
  std::vector<std::vector<contentc::Group>> layouts = {groups, {groups.rbegin(), groups.rend()}};
  for (const auto& group : groups) layouts.push_back({group});
  for (const auto& layout : layouts) {
    const contentc::GroupIndex index(layout);
    for (const std::string& key : keys) {
      const std::vector<std::size_t> expected = EveryGroupMatching(layout, key);
      SCOPED_TRACE(key + " in a layout starting with " + layout.front().include.front());
      EXPECT_EQ(index.Matching(key, layout.size()), expected);
      EXPECT_EQ(index.Matching(key, 2), std::vector<std::size_t>(expected.begin(), expected.begin() + std::min<std::size_t>(2, expected.size())));
    }
  }
}

}  // namespace
}  // namespace contenttest
