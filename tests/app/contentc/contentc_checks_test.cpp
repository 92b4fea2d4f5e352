// contentc init and the checks of contentc build: the minimum game builds clean; a broken tree gets
// every problem named in one run, with file, line and column; stale bundles are listed or pruned.
#include "tests/engine/content/content_fixture.h"

namespace contenttest {
namespace {

// Drives the contentc program by command line and judges it by exit code, stderr text and the
// files on disk. The fixture has init write a minimum game into a temporary folder; a test then
// spoils or edits that game and builds it into a package and a server folder. Repeated builds of
// one test share these folders, which is how a later build comes to meet an earlier one's bundles.
// Expected messages carry full paths, so they are put together at run time from the game's folder.
testsupport::ProcessResult Contentc(const std::string& args) { return testsupport::RunCommand(std::string("'") + CONTENTC_BINARY + "' " + args); }

// The quotes keep a path with spaces one argument. Nothing is escaped, so the path itself must
// hold no single quote.
std::string Q(const fs::path& path) { return "'" + path.string() + "'"; }

// A game written by `contentc init`, and builds of it into one package and server folder.
class StarterGame : public ::testing::Test {
 protected:
  // A constructor cannot use ASSERT, so a failed init is recorded here and the test body still
  // runs.
  StarterGame() {
    auto init = Contentc("init " + Q(game_));
    EXPECT_EQ(init.exit_code, 0) << init.err;
  }
  void Write(const std::string& relative, const std::string& text) const { WriteFile(game_ / relative, text); }
  // `extra` goes last on the command line and takes further options such as --prune.
  testsupport::ProcessResult Build(const std::string& extra = "") const {
    return Contentc("build " + Q(game_) + " --package " + Q(package_) + " --server " + Q(server_) + " " + extra);
  }
  std::string At(const std::string& relative) const { return (game_ / relative).string(); }

  // Declared before the paths because they are initialized from it, and members are initialized in
  // the order of declaration.
  testsupport::TempDir dir_;
  fs::path game_ = dir_.File("game"), package_ = dir_.File("package"), server_ = dir_.File("server");
};

TEST_F(StarterGame, BuildsWithoutAWarning) {
  auto built = Build();
  ASSERT_EQ(built.exit_code, 0) << built.err;
  EXPECT_EQ(built.err.find("contentc: warning"), std::string::npos) << built.err;
  EXPECT_TRUE(fs::exists(server_ / "scripts.bundle"));
  EXPECT_TRUE(fs::exists(package_ / "aa/text.bundle"));
  EXPECT_TRUE(fs::exists(package_ / "Resources/Splash/PopUpdateFailed.template.json"));
}

// A refused init exits with 2, unlike the 1 of a build that finds errors. The whole of stderr is
// compared, so any extra output fails the test, and the user's file must keep its text.
TEST_F(StarterGame, InitRefusesAFolderThatIsNotEmpty) {
  Write("notes.txt", "mine");
  auto again = Contentc("init " + Q(game_));
  EXPECT_EQ(again.exit_code, 2);
  EXPECT_EQ(again.err, "contentc: " + game_.string() + ": refused: the folder is not empty (init writes a new game into a missing or empty folder)\n");
  EXPECT_EQ(ReadText(game_ / "notes.txt"), "mine");
}

TEST_F(StarterGame, EveryProblemOfABrokenTreeInOneRun) {
  // The second line opens with one space, so the offending member starts at column 2 and is
  // expected at 2:2.
  Write("build_settings.json", "{\"first_scene\": \"Scenes/Boot\",\n \"content_cache_folder\": \"../out\"}");
  // Here the position is that of the value, not the member name: the opening quote of
  // "NoSuchThing" is character 89 of the second line.
  Write("Resources/Scenes/Boot.template.json",
        "{\"name\": \"Boot\",\n \"children\": [{\"name\": \"GameEntry\", \"components\": [{\"type\": \"Game.GameEntry\"}, {\"type\": \"NoSuchThing\"}]}]}");
  Write("Assets/Scripts/Broken.txt", "local x = 1\nx = = 2\n");
  Write("Assets/Scripts/Other.lua", "return function(");
  // The closing brace stands where a value is due. It is the 12th character, hence 1:12.
  Write("Assets/Configs/Shine.mat.json", "{\"shader\": }");
  // This file holds one of the launcher's text ids, so the warning must list the other seven. It
  // is expected next to the errors: failed checks do not hold warnings back.
  Write("Assets/Res/Text/French.txt", R"({"keys": ["LC_WORD_TEXT_CHECK_UPDATE"], "values": ["x"]})");
  fs::remove(game_ / "Resources/Splash/PopUpdateFailed.template.json");

  auto built = Build();
  EXPECT_EQ(built.exit_code, 1);
  const std::string lines[] = {
      "contentc: error: " + At("build_settings.json") + ":2:2: \"content_cache_folder\" must be a folder inside the data folder, not '../out'",
      "contentc: error: " + At("Resources/Scenes/Boot.template.json") + ":2:89: unknown component type 'NoSuchThing' on the object 'GameEntry'",
      "contentc: error: " + At("Assets/Scripts/Broken.txt") + ":2: does not compile as Lua: unexpected symbol near '='",
      "contentc: error: " + At("Assets/Scripts/Other.lua") + ":1: does not compile as Lua: <name> or '...' expected near <eof>",
      "contentc: error: " + At("Assets/Configs/Shine.mat.json") + ":1:12: bad JSON: Invalid value.",
      "contentc: error: " + At("Resources/Splash/PopUpdateFailed.template.json") + ": missing: the launcher instantiates it",
      "contentc: warning: " + At("Assets/Res/Text/French.txt") +
          ": lacks the launcher's text ids LC_WORD_TEXT_VERIFY_RES, LC_WORD_NEW_VERSION, LC_WORD_OPTIONAL_UPDATE_POP_TITLE, "
          "LC_WORD_UPDATE_NEW_CONTENT, LC_WORD_UPDATE_NEW_PREGRESS_RATE, LC_ERROR_LOADING_FAIL_DOWNLOAD_FILE, LC_ERROR_LOADING_DISK_FULL (shown empty)",
  };
  // Each message is looked up on its own, so the test fixes the wording of the lines but not their
  // order.
  for (const std::string& line : lines) EXPECT_NE(built.err.find(line + "\n"), std::string::npos) << line << "\nin:\n" << built.err;
  EXPECT_FALSE(fs::exists(server_)) << "nothing is written when a check fails";
}

TEST_F(StarterGame, FirstSceneLayoutAndSettingsFaults) {
  // `file` is overwritten with `text` before the build. An empty `text` means the file is deleted
  // instead.
  struct Case {
    const char* what;
    std::string file, text;
    std::string line;  // expected on stderr after "contentc: "
    int exit_code;
  };
  // The lines are written with the fixture's own game folder, since the folder of each case does
  // not exist yet; the loop swaps the paths. Positions count from 1: in {"app_version": 1.0.0} the
  // number 1.0 ends at column 19, so the second dot is reported at 1:20.
  const Case cases[] = {
      {"first scene named but missing", "build_settings.json", "{\n  \"first_scene\": \"Scenes/Start\"}",
       "error: " + At("build_settings.json") + ":2:3: the first scene 'Scenes/Start' is not among the built-in resources (" +
           At("Resources/Scenes/Start.template.json") + ")",
       1},
      {"default first scene missing: a content-only package", "Resources/Scenes/Boot.template.json", "",
       "warning: " + At("build_settings.json") +
           ": names no \"first_scene\" and the default 'Scenes/Boot' is not among the built-in resources: gameclient run cannot start this package",
       0},
      {"build settings that do not parse", "build_settings.json", "{\"app_version\": 1.0.0}",
       "error: " + At("build_settings.json") + ":1:20: bad JSON: Missing a comma or '}' after an object member.", 1},
      {"build settings member of the wrong type", "build_settings.json", R"({"server_list_dev": "https://x"})",
       "error: " + At("build_settings.json") + ": \"server_list_dev\" must be a list of texts", 1},
      {"absolute content cache folder", "build_settings.json", R"({"content_cache_folder": "/tmp/cache"})",
       "error: " + At("build_settings.json") + ":1:2: \"content_cache_folder\" must be a folder inside the data folder, not '/tmp/cache'", 1},
      {"bundle name with a NUL", "content.json",
       R"({"version": "1", "groups": [{"bundle": "scr\u0000ipts", "include": ["**"]}]})",
       "error: " + At("content.json") + ": group 0: the bundle name holds a NUL character", 1},
  };
  // Each case gets a new game and new output folders, so one case's fault cannot show up in the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir fresh;
    const fs::path game = fresh.File("game");
    ASSERT_EQ(Contentc("init " + Q(game)).exit_code, 0);
    // The settings are also reduced to an empty object, so that no first scene is named and the
    // build has to fall back on the default one, which has just been deleted.
    if (c.text.empty()) {
      fs::remove(game / c.file);
      WriteFile(game / "build_settings.json", "{}");
    } else {
      WriteFile(game / c.file, c.text);
    }
    auto built = Contentc("build " + Q(game) + " --package " + Q(fresh.File("p")) + " --server " + Q(fresh.File("s")));
    EXPECT_EQ(built.exit_code, c.exit_code) << built.err;
    std::string expected = c.line;
    const std::string root = game_.string(), here = game.string();
    // Replaces every mention of the folder, as a line may hold more than one path. The search
    // resumes at the text just put in, so the loop ends only because the new path does not contain
    // the old one.
    for (std::size_t at = expected.find(root); at != std::string::npos; at = expected.find(root, at)) expected.replace(at, root.size(), here);
    EXPECT_NE(built.err.find("contentc: " + expected + "\n"), std::string::npos) << expected << "\nin:\n" << built.err;
  }
}

TEST_F(StarterGame, StaleBundlesAreListedOrPruned) {
  ASSERT_EQ(Build().exit_code, 0);
  std::string layout = ReadText(game_ / "content.json");
  // Renames the group: 6 is the length of "text" with its quotes. The next build writes
  // words.bundle, and text.bundle from the first build becomes stale.
  layout.replace(layout.find("\"text\""), 6, "\"words\"");
  Write("content.json", layout);

  // Without --prune a stale bundle is only a warning: the build succeeds and the file stays.
  auto listed = Build();
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_NE(listed.err.find("contentc: warning: " + (package_ / "aa/text.bundle").string() +
                            ": a bundle this build did not write (an earlier build's); --prune removes it\n"),
            std::string::npos)
      << listed.err;
  EXPECT_TRUE(fs::exists(package_ / "aa/text.bundle"));

  // A stale copy in the server folder as well, to show that pruning covers both output folders.
  WriteFile(server_ / "scripts_0123.bundle", "an old copy");
  auto pruned = Build("--prune");
  ASSERT_EQ(pruned.exit_code, 0) << pruned.err;
  EXPECT_NE(pruned.err.find("contentc: pruned " + (package_ / "aa/text.bundle").string() + "\n"), std::string::npos) << pruned.err;
  EXPECT_NE(pruned.err.find("contentc: pruned " + (server_ / "scripts_0123.bundle").string() + "\n"), std::string::npos) << pruned.err;
  // A pruned bundle is reported as pruned and no longer warned about. The bundles of the current
  // build, checked below, must survive.
  EXPECT_EQ(pruned.err.find("warning"), std::string::npos) << pruned.err;
  EXPECT_FALSE(fs::exists(package_ / "aa/text.bundle"));
  EXPECT_TRUE(fs::exists(package_ / "aa/words.bundle"));
  EXPECT_TRUE(fs::exists(server_ / "scripts.bundle"));
}

}  // namespace
}  // namespace contenttest
