// gameclient run --screenshot: what the main camera shows after a frame, and after the last one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/gameclient/client_runner.h"
#include "engine/core/whole_file.h"
#include "engine/media/png.h"
#include "engine/render/graphics_library.h"
#include "tests/app/gameclient/demo_tree.h"
#include "tests/support/fresh_process.h"
#include "tests/support/process.h"
#include "tests/support/launcher_client.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

using gameclient_test::kDemo;

using testsupport::launcher::WriteFile;

// Runs the client with screenshot requests and checks the pictures, log and exit code it leaves.
// ScreenshotGame writes a tiny game whose one visible change comes at a known frame, and Options
// aims a short run at it with a small screen. ReadPng and RgbAt then turn a written picture into
// single colours that can be compared. The first three tests call the client directly, one of them
// inside a fresh process; the last two start the command itself, because they check how its
// arguments are refused.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The demo's launcher files with a boot scene that is a canvas holding a main camera (background
// rgb 51, 102, 153) and a red image "Red" over the screen's lower-left quarter; the script switches
// "Red" off in frame 20.
class ScreenshotGame {
 public:
  explicit ScreenshotGame(bool with_camera = true) {
    gameclient_test::CopyDemoLauncher(tree());
    // The fragment carries its own trailing comma, so leaving it out still gives a valid list of
    // children.
    const std::string camera = with_camera ? R"({ "name": "Eye", "tag": "MainCamera",
        "components": [ { "type": "Camera", "backgroundColor": [0.2, 0.4, 0.6, 1] } ] },)"
                                           : "";
    // The scene's root is the canvas: canvases are drawn from the scene's roots.
    WriteFile(tree() / "Resources/Scenes/Boot.template.json", R"({ "name": "Boot", "rect": true,
      "components": [ { "type": "Canvas" } ], "children": [
      { "name": "GameEntry", "components": [ { "type": "Game.GameEntry" } ] }, )" + camera + R"(
      { "name": "Red", "transform": { "anchorMin": [0, 0], "anchorMax": [0.5, 0.5], "sizeDelta": [0, 0] },
        "components": [ { "type": "Image", "color": [1, 0, 0, 1] } ] } ] })");
    WriteFile(tree() / "Assets/Configs/LuaMapFile.txt", R"({"target": []})");
    WriteFile(tree() / "Assets/Res/Text/English.txt", R"({"keys": [], "values": []})");
    // The launcher's progress view covers the screen until the game puts it away.
    WriteFile(tree() / "Assets/Scripts/Main.txt", R"(
local launcher = engine.GameObject.Find("Launcher")
if launcher then launcher:SetActive(false) end
function Update()
  if engine.Time.frameCount == 20 then
    engine.GameObject.Find("Red"):SetActive(false)
    print("red off at frame 20")
  end
end
)");
  }
  fs::path tree() const { return dir_.File("tree"); }
  fs::path File(const char* name) const { return dir_.File(name); }

  // The run is 30 frames long so that it continues well past the change in frame 20. On the 40 by
  // 20 screen, Red covers x 0 to 19 and y 0 to 9 from the lower left.
  gameclient::RunOptions Options() const {
    gameclient::RunOptions options;
    options.package = tree().string();
    options.data_dir = File("data").string();
    options.log_file = File("run.log").string();
    options.quiet = true;
    options.frames = 30;
    options.screen_width = 40;
    options.screen_height = 20;
    return options;
  }

 private:
  testsupport::TempDir dir_;
};

// The pixel at (x, y) from the lower left, as 0xRRGGBB.
std::uint32_t RgbAt(const engine::RgbaImage& image, int x, int y) {
  // Rows are stored from the top, so y is flipped. For (5, 5) in a 40 by 20 picture the row is 20
  // - 1 - 5 = 14, the pixel 14 × 40 + 5 = 565 and its first byte 2260.
  const std::uint8_t* p = image.pixels.data() + (static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4;
  return static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
}

// A missing or undecodable file is recorded as a test failure and gives an empty image, so the
// caller goes on and must check the size before it looks at pixels.
engine::RgbaImage ReadPng(const fs::path& path) {
  auto bytes = engine::ReadWholeFile(path);
  if (!bytes) {
    ADD_FAILURE() << "no picture at " << path;
    return {};
  }
  auto image = engine::DecodePng(*bytes);
  if (!image) ADD_FAILURE() << path << ": " << image.message();
  return image ? *image : engine::RgbaImage{};
}

// The background is the camera's colour in bytes: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, or
// 0x33, 0x66 and 0x99.
constexpr std::uint32_t kBackground = 0x336699, kRed = 0xFF0000;

TEST(RunScreenshot, PicturesShowTheEndOfTheirFrameAndTheLastFrame) {
  ScreenshotGame game;
  gameclient::RunOptions options = game.Options();
  // Frame 0 asks for the picture after the last frame, whichever that is. Frames 19 and 20 lie on
  // either side of the change, and 99 is beyond the run's 30 frames.
  options.screenshots = {{19, game.File("before.png").string()},
                         {20, game.File("after.png").string()},
                         {0, game.File("last.png").string()},
                         {99, game.File("never.png").string()}};
  ASSERT_EQ(gameclient::RunClient(options), 0) << ReadText(game.File("run.log"));
  // Confirms that the script really made the change; otherwise the colour checks below would say
  // nothing about timing.
  ASSERT_NE(ReadText(game.File("run.log")).find("red off at frame 20"), std::string::npos) << ReadText(game.File("run.log"));

  const engine::RgbaImage before = ReadPng(game.File("before.png"));
  // RgbAt does no bounds check, so the size has to be right before pixels are read.
  ASSERT_EQ(before.width, 40);
  ASSERT_EQ(before.height, 20);
  EXPECT_EQ(RgbAt(before, 5, 5), kRed);
  // A point outside Red's quarter, which shows the picture is not simply red all over.
  EXPECT_EQ(RgbAt(before, 30, 15), kBackground);
  EXPECT_EQ(RgbAt(ReadPng(game.File("after.png")), 5, 5), kBackground);  // switched off during frame 20
  // Nothing changes between frames 20 and 30, so both pictures must agree in every pixel.
  EXPECT_EQ(ReadPng(game.File("last.png")).pixels, ReadPng(game.File("after.png")).pixels);
  EXPECT_FALSE(fs::exists(game.File("never.png")));  // the run had no frame 99
  // No temporary file may remain beside the finished pictures.
  for (const auto& entry : fs::directory_iterator(game.File(""))) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// A missing camera is a warning for each requested picture, and the exit code stays 0.
TEST(RunScreenshot, AFrameWithoutAMainCameraWarnsAndTheRunGoesOn) {
  ScreenshotGame game(/*with_camera=*/false);
  gameclient::RunOptions options = game.Options();
  options.screenshots = {{1, game.File("one.png").string()}, {0, game.File("last.png").string()}};
  EXPECT_EQ(gameclient::RunClient(options), 0);
  const std::string log = ReadText(game.File("run.log"));
  EXPECT_NE(log.find("warning\t--screenshot: no main camera after frame 1; " + game.File("one.png").string() +
                     " is not written"),
            std::string::npos)
      << log;
  // The request for frame 0 is reported under the real number of the last frame, 30.
  EXPECT_NE(log.find("warning\t--screenshot: no main camera after frame 30;"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(game.File("one.png")));
}

TEST(RunScreenshot, APictureTheRendererCannotDrawEndsTheRunWithTwo) {
  // The replaced library name would affect later drawing in the same process, so the body runs in
  // a process of its own. The pattern lets the temporary folder's path vary and expects exit code
  // 2.
  testsupport::ExpectExitInFreshProcess(
      [] {
        // Has to come before the run, while the graphics library has not yet been needed.
        engine::ReplaceGraphicsLibraryForTesting("libcairo.so.2", "libcairo-not-installed.so.2");
        ScreenshotGame game;
        gameclient::RunOptions options = game.Options();
        options.screenshots = {{5, game.File("five.png").string()}, {0, game.File("last.png").string()}};
        const int code = gameclient::RunClient(options);
        const std::string log = ReadText(game.File("run.log"));
        // The run goes on to its end: both pictures are tried, neither is written.
        const bool complete = log.find("cannot write " + game.File("five.png").string()) != std::string::npos &&
                              log.find("cannot write " + game.File("last.png").string()) != std::string::npos &&
                              !fs::exists(game.File("five.png")) && !fs::exists(game.File("last.png"));
        if (!complete) std::cerr << "incomplete run:\n" << log;
        // An incomplete run returns -1 in place of the client's code, so it cannot be taken for
        // the expected 2.
        return complete ? code : -1;
      },
      2, "gameclient: --screenshot: cannot write [^ ]*five.png: the renderer cannot draw: libcairo-not-installed.so.2 "
         "cannot be opened: ");
}

TEST(RunScreenshot, ABadValueExitsTwoBeforeAnyFrame) {
  testsupport::TempDir dir;
  const std::string log = dir.File("never.log").string();
  // Frame 0 is refused here although RunOptions uses it for the last frame; the command line says
  // quit instead. The other values lack a frame, a file name or the .png ending, or have a frame
  // that is not a positive number.
  for (const char* value : {"0:x.png", "x.png", "quit:x.json", "first:x.png", "2:", "-1:x.png", "quit:.png"}) {
    auto result = testsupport::RunCommand(testsupport::GameclientCommand() + " run '" + kDemo.string() +
                                          "' --log '" + log + "' --screenshot '" + value + "'");
    EXPECT_EQ(result.exit_code, 2) << value;
    EXPECT_NE(result.err.find("--screenshot: expected FRAME:FILE.png with a positive frame or quit:FILE.png, got " +
                              std::string(value)),
              std::string::npos)
        << result.err;
    // One newline means the refusal is a single line, with no usage text after it.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  // The log was never created, so the client stopped before the run began.
  EXPECT_FALSE(fs::exists(log));
}

TEST(RunScreenshot, AFolderThatIsNotThereExitsTwoBeforeAnyFrame) {
  testsupport::TempDir dir;
  const std::string log = dir.File("never.log").string();
  // The folder "missing" is never made. The value itself is well formed, so the refusal must come
  // from checking the target and not from parsing.
  const std::string shot = dir.File("missing/shot.png").string();
  auto result = testsupport::RunCommand(testsupport::GameclientCommand() + " run '" + kDemo.string() + "' --log '" + log +
                                        "' --screenshot 'quit:" + shot + "'");
  EXPECT_EQ(result.exit_code, 2) << result.err;
  EXPECT_NE(result.err.find("cannot write the screenshot " + shot), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(log));
}

}  // namespace
