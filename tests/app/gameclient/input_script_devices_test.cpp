// Input-script touch, drag, pinch, mouse and key events: their errors, and each reaching the
// engine's input state at its frames.
#include <gtest/gtest.h>

#include <sstream>

#include "app/gameclient/input/input_script.h"
#include "app/gameclient/input/input_script_player.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "tests/app/gameclient/run_probe.h"
#include "tests/support/engine_fixture.h"

namespace {

using gameclient::ParseInputScript;

// Each row holds one faulty member and the start of the message it must cause.
TEST(InputScriptDevices, BadEventsAreRefusedNamingTheEventAndTheMember) {
  struct Case {
    const char* event;
    const char* reason;
  };
  // Some rows sit on a limit: 1e39 is a valid double but exceeds the largest float, about 3.4e38,
  // so it does not count as finite. Key names are case-sensitive, so "w" is refused where "W" is
  // accepted, and "None" is refused as well.
  const Case cases[] = {
      {R"("touch": [1])", R"("touch" must be an object: {"phase": "begin")"},
      {R"("touch": {"phase": "press", "x": 1, "y": 2})", R"("touch"."phase" must be "begin", "move", "end" or "cancel")"},
      {R"("touch": {"x": 1, "y": 2})", R"("touch"."phase" must be)"},
      {R"("touch": {"phase": "begin", "x": 1})", R"("touch"."y" must be a finite number)"},
      {R"("touch": {"phase": "move", "x": "1", "y": 2})", R"("touch"."x" must be a finite number)"},
      {R"("touch": {"phase": "end", "x": 1, "y": 2})", R"("touch" takes "x" and "y" with "begin" and "move" only)"},
      {R"("touch": {"phase": "begin", "finger": -1, "x": 1, "y": 2})", R"("touch"."finger" must be an integer from 0 to 2147483647)"},
      {R"("touch": {"phase": "end", "fingers": 1})", R"("touch" has an unknown member "fingers")"},
      {R"("drag": {"from": [0, 0], "to": [1, 1]})", R"("drag"."frames" must be an integer from 1 to 1000000000)"},
      {R"("drag": {"from": [0, 0], "to": [1, 1], "frames": 0})", R"("drag"."frames" must be an integer from 1)"},
      {R"("drag": {"from": [0], "to": [1, 1], "frames": 2})", R"("drag"."from" must be [x, y] with two finite numbers)"},
      {R"("drag": {"from": [0, 0], "to": [1, 1e39], "frames": 2})", R"("drag"."to" must be [x, y])"},
      {R"("pinch": {"center": [0, 0], "from": -5, "to": 100, "frames": 2})", R"("pinch"."from" must not be negative)"},
      {R"("pinch": {"center": [0, 0], "from": 5, "frames": 2})", R"("pinch"."to" must be a finite number)"},
      {R"("mouse": {})", R"("mouse" must have exactly one member)"},
      {R"("mouse": {"down": 0, "up": 0})", R"("mouse" must have exactly one member)"},
      {R"("mouse": {"down": 3})", R"("mouse"."down" must be an integer from 0 to 2)"},
      {R"("mouse": {"scroll": "up"})", R"("mouse"."scroll" must be a finite number)"},
      {R"("mouse": {"wheel": 1})", R"("mouse" has an unknown member "wheel")"},
      {R"("key": {"down": "w"})", R"("key"."down" names no key: "w")"},
      {R"("key": {"up": "None"})", R"("key"."up" names no key: "None")"},
      {R"("key": {"down": 87})", R"("key"."down" must be a key name)"},
      {R"("key": {"hold": "W"})", R"("key"."frames" must be an integer from 1)"},
      {R"("key": {"down": "W", "frames": 3})", R"("key" takes "frames" with "hold" only)"},
      {R"("key": {"down": "W", "up": "W"})", R"("key" must be one of)"},
  };
  for (const Case& c : cases) {
    // The bad event comes second, after a valid click, so the message must carry the index 1 and
    // not simply the first position.
    const std::string json = std::string(R"({"events": [{"frame": 1, "click": "A"}, {"frame": 2, )") + c.event + "}]}";
    std::string error;
    EXPECT_FALSE(ParseInputScript(json, &error)) << c.event;
    EXPECT_EQ(error.find(std::string("events[1]: ") + c.reason), 0u) << c.event << " -> " << error;
  }
  std::string error;
  // An unknown kind of event must be answered with the list of accepted kinds. The list may stand
  // anywhere in the message, hence the search without a position.
  EXPECT_FALSE(ParseInputScript(R"({"events": [{"frame": 2, "tap": {}}]})", &error));
  EXPECT_NE(error.find(R"("click", "native", "touch", "drag", "pinch", "mouse", "key")"), std::string::npos) << error;
}

// One line per frame of what the engine's input holds after the frame's input stage.
std::string Describe() {
  // Indexed by the numeric value of the touch phase, so the names must stay in the order of the
  // engine's enum.
  const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::ostringstream out;
  // Touches print in the order the engine holds them, not by finger: finger 1, pressed first,
  // comes before finger 0 in the touch case.
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    const engine::Touch t = engine::Input::GetTouch(i);
    out << "t" << t.fingerId << " " << kPhases[static_cast<int>(t.phase)] << " " << t.position.x << "," << t.position.y << "; ";
  }
  // Only the frames where a button changes are printed. A button that is merely held adds nothing,
  // which is why frame 3 of the mouse case shows the scroll alone.
  for (int b = 0; b < 3; ++b) {
    if (engine::Input::GetMouseButtonDown(b)) out << "m" << b << " down; ";
    if (engine::Input::GetMouseButtonUp(b)) out << "m" << b << " up; ";
  }
  // Zero axes are left out, so a frame without input gives an empty string. The stream's default
  // precision prints the float as -0.15, without trailing digits.
  if (const float scroll = engine::Input::GetAxis("Mouse ScrollWheel"); scroll != 0) out << "scroll " << scroll << "; ";
  if (const float dx = engine::Input::GetAxis("Mouse X"); dx != 0) out << "mouse x " << dx << "; ";
  // Only the two keys used in these scripts are looked at. The frame of a press prints both "down"
  // and "held"; the frame of the release prints "up" alone.
  for (engine::KeyCode key : {engine::KeyCode::W, engine::KeyCode::Space}) {
    const std::string name(engine::KeyCodeName(key));
    if (engine::Input::GetKeyDown(key)) out << name << " down; ";
    if (engine::Input::GetKey(key)) out << name << " held; ";
    if (engine::Input::GetKeyUp(key)) out << name << " up; ";
  }
  return out.str();
}

class InputScriptPlayback : public testsupport::EngineTest {
 protected:
  // Plays the events over `frames` frames; the description of each frame, from frame 1.
  std::vector<std::string> Play(const std::string& events, int frames) {
    std::string error;
    auto script = ParseInputScript(R"({"events": [)" + events + "]}", &error);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // list. After a failed parse the frames are played with no events.
    EXPECT_TRUE(script) << error;
    gameclient::InputScriptPlayer player(*engine_, script ? std::move(*script) : std::vector<gameclient::InputEvent>{});
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
      // Describe must follow the step, since it reads the state that the frame has just set. Entry
      // 0 is therefore frame 1.
      Step();
      out.push_back(Describe());
    }
    return out;
  }
};

// The mouse position is absolute: moving to 10 and then 30 gives steps of 10 and 20 pixels, read
// as 1 and 2 on the axis. A key held for 2 frames from frame 1 goes down at 1, is still held at 2
// and comes up at 3.
TEST_F(InputScriptPlayback, EachFormReachesTheEngineAtItsFrames) {
  struct Case {
    const char* name;
    const char* events;
    // One Describe line for each frame; its length also sets how many frames are played.
    std::vector<std::string> frames;
  };
  // A drag over 3 frames takes 5: the press at frame 2, moves of (10, 20) at 3 to 5, and the
  // release at 6 in the last place. A pinch puts its fingers half the distance either side of the
  // centre, so 500 with distance 100 gives 450 and 550, and the distance grows by 100 a frame to
  // 300.
  const Case cases[] = {
      {"touch",
       R"({"frame": 2, "touch": {"phase": "begin", "finger": 1, "x": 100, "y": 200}},
          {"frame": 3, "touch": {"phase": "move", "finger": 1, "x": 120, "y": 210}},
          {"frame": 3, "touch": {"phase": "begin", "x": 5, "y": 5}},
          {"frame": 4, "touch": {"phase": "cancel"}},
          {"frame": 5, "touch": {"phase": "end", "finger": 1}})",
       {"", "t1 Began 100,200; ", "t1 Moved 120,210; t0 Began 5,5; ", "t1 Stationary 120,210; t0 Canceled 5,5; ",
        "t1 Ended 120,210; ", ""}},
      {"drag",
       R"({"frame": 2, "drag": {"finger": 2, "from": [0, 0], "to": [30, 60], "frames": 3}})",
       {"", "t2 Began 0,0; ", "t2 Moved 10,20; ", "t2 Moved 20,40; ", "t2 Moved 30,60; ", "t2 Ended 30,60; ", ""}},
      {"pinch",
       R"({"frame": 1, "pinch": {"center": [500, 400], "from": 100, "to": 300, "frames": 2}})",
       {"t0 Began 450,400; t1 Began 550,400; ", "t0 Moved 400,400; t1 Moved 600,400; ",
        "t0 Moved 350,400; t1 Moved 650,400; ", "t0 Ended 350,400; t1 Ended 650,400; ", ""}},
      {"mouse",
       R"({"frame": 1, "mouse": {"move": [10, 0]}},
          {"frame": 2, "mouse": {"down": 0}}, {"frame": 2, "mouse": {"move": [30, 0]}},
          {"frame": 3, "mouse": {"scroll": -1.5}},
          {"frame": 4, "mouse": {"up": 0}}, {"frame": 4, "mouse": {"down": 2}})",
       {"mouse x 1; ", "m0 down; mouse x 2; ", "scroll -0.15; ", "m0 up; m2 down; ", ""}},
      {"key",
       R"({"frame": 1, "key": {"hold": "W", "frames": 2}},
          {"frame": 2, "key": {"down": "Space"}}, {"frame": 4, "key": {"up": "Space"}})",
       {"W down; W held; ", "W held; Space down; Space held; ", "W up; Space held; ", "Space up; ", ""}},
  };
  for (const Case& c : cases) {
    // A new engine restarts the frame count, so every case can number its events from frame 1, and
    // no finger or key stays down from the case before.
    engine_ = std::make_unique<engine::Engine>();
    EXPECT_EQ(Play(c.events, static_cast<int>(c.frames.size())), c.frames) << c.name;
  }
}

TEST_F(InputScriptPlayback, AWhenEventThatSpansFramesStartsOnceItsObjectIsActive) {
  // The Completion stage runs after the input stage, so the player cannot see Map in the frame
  // that makes it. The drag then covers 8 pixels in 2 frames, 4 at a time, and lifts at frame 7.
  engine_->AddSystem(engine::FrameStage::Completion, [this] {
    if (Frame() == 2) engine::GameObject::Create("Map", true);
  });
  EXPECT_EQ(Play(R"({"when": "active:Map", "after": 1, "drag": {"from": [0, 0], "to": [8, 0], "frames": 2}})", 7),
            (std::vector<std::string>{"", "", "", "t0 Began 0,0; ", "t0 Moved 4,0; ", "t0 Moved 8,0; ", "t0 Ended 8,0; "}))
      << "Map is made after the input stage of frame 2, seen at frame 3, and the drag begins a frame later";
}

// The drag names no finger and so uses finger 0, which the first touch still holds. All of it is
// dropped: the finger does not head for (9, 9) and is not lifted at frame 5. The move at frame 3
// still works, so a refused event does not stop the ones after it.
TEST_F(InputScriptPlayback, AFeedTheEngineRefusesWarnsAndDropsTheRestOfItsEvent) {
  const std::vector<std::string> frames = Play(
      R"({"frame": 1, "touch": {"phase": "begin", "x": 1, "y": 1}},
         {"frame": 2, "drag": {"from": [5, 5], "to": [9, 9], "frames": 2}},
         {"frame": 3, "key": {"up": "W"}},
         {"frame": 3, "touch": {"phase": "move", "x": 2, "y": 2}})",
      5);
  EXPECT_EQ(frames, (std::vector<std::string>{"t0 Began 1,1; ", "t0 Stationary 1,1; ", "t0 Moved 2,2; ",
                                              "t0 Stationary 2,2; ", "t0 Stationary 2,2; "}));
  // Compares the full list of warnings, so a dropped drag that warned again on its later frames
  // would fail.
  EXPECT_EQ(log_->Messages(engine::LogKind::Warning),
            (std::vector<std::string>{"input: frame 2: events[1]: finger 0 is already down; the event is dropped",
                                      "input: frame 3: events[2]: key W is not down; the event is dropped"}));
}

// Goes through a whole run with an input file, not a player on a bare engine. W is held for 2
// frames from frame 2, so it comes up at 4; the one-frame drag begins at 3, moves at 4 and ends at
// 5.
TEST(RunInputDevices, KeysAndTouchesReachTheGameAtTheirFrames) {
  runprobe::ProbePackage package;
  gameclient::RunOptions options;
  options.frames = 6;
  options.input_file = package.File("input.json", R"({"events": [
      {"frame": 2, "key": {"hold": "W", "frames": 2}},
      {"frame": 3, "drag": {"finger": 1, "from": [10, 10], "to": [20, 10], "frames": 1}}]})");
  runprobe::ProbeRun run = runprobe::Run(package, options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.Matching("probe: input"),
            (std::vector<std::string>{"log\tprobe: input W down at frame 2", "log\tprobe: input touch 1 Began at frame 3",
                                      "log\tprobe: input W up at frame 4", "log\tprobe: input touch 1 Moved at frame 4",
                                      "log\tprobe: input touch 1 Ended at frame 5"}));
}

TEST(RunInputDevices, TheSeedRepeatsTheRandomNumbersOfARun) {
  // Each call makes its own package and run, so the seed is the only thing that differs between
  // calls. No matching line gives an empty string.
  const auto random_line = [](int seed) {
    runprobe::ProbePackage package;
    gameclient::RunOptions options;
    options.frames = 1;
    options.seed = seed;
    const std::vector<std::string> lines = runprobe::Run(package, options).Matching("probe: random");
    return lines.empty() ? std::string() : lines[0];
  };
  const std::string first = random_line(5);
  // Without this check, two runs that printed no random line would compare equal and pass as
  // repeatable.
  EXPECT_NE(first, "");
  EXPECT_EQ(random_line(5), first);
  // Another seed must change the line, which shows that the seed is used and the numbers are not
  // simply fixed.
  EXPECT_NE(random_line(6), first);
}

}  // namespace
