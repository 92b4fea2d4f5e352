// gameclient run --input and --until-quit: the script format's errors, and events reaching the game
// at their frames.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>

#include "app/gameclient/input/input_script.h"
#include "tests/app/gameclient/run_probe.h"
#include "tests/support/nested_json.h"

using gameclient::ParseInputScript;

// Drives the client's input scripts, first through the parser alone and then through whole
// in-process runs. Each run test writes a script into a probe package, runs it with a frame limit
// or until quit, and judges the result by the exit code and the lines the probe components log.
// Frames count from 1, and an event is due either at a fixed frame or once a named object is
// active. Mistakes in the script's form are refused at parsing, while targets that fail during
// play only leave a line in the log. The last test reads scene dumps instead of the log to see a
// click's effect.
TEST(InputScript, BadScriptsAreRefusedNamingTheEvent) {
  // Has to outlive cases, which keeps only its c_str(). The prefix is 12 characters and opens two
  // levels (the object and the list), so 510 more brackets, at offsets 12 to 521, reach level 512;
  // the bracket at offset 522 would open level 513, hence the expected message.
  const std::string hostile = R"({"events": [)" + testsupport::OpenJsonArrays();
  struct Case {
    const char* json;
    // A fragment that must occur somewhere in the error, so a row can leave out the parts of the
    // message it does not care about.
    const char* reason;
  };
  const Case cases[] = {
      {R"({"events": [)", "bad JSON at offset"},
      {R"([])", "an object with an \"events\" list"},
      {R"({"events": {}})", "an object with an \"events\" list"},
      {R"({"events": [1]})", "events[0]: must be an object"},
      {R"({"events": [{"frame": 1, "click": "A"}, {"click": "B"}]})", "events[1]: has no \"frame\" (or \"when\")"},
      {R"({"events": [{"frame": 1, "when": "active:A", "click": "A"}]})", "events[0]: has both \"frame\" and \"when\""},
      {R"({"events": [{"when": "visible:A", "click": "A"}]})", "events[0]: \"when\" must be \"active:<object or path>\""},
      {R"({"events": [{"when": "active:", "click": "A"}]})", "events[0]: \"when\" must be"},
      {R"({"events": [{"frame": 2, "after": 3, "click": "A"}]})", "events[0]: \"after\" and \"timeout\" go with \"when\""},
      {R"({"events": [{"when": "active:A", "timeout": 0, "click": "A"}]})", "events[0]: \"timeout\" must be a positive integer"},
      {R"({"events": [{"when": "active:A", "after": -1, "click": "A"}]})", "events[0]: \"after\" must be a non-negative integer"},
      {R"({"events": [{"frame": 0, "click": "A"}]})", "events[0]: \"frame\" must be a positive integer"},
      {R"({"events": [{"frame": -3, "click": "A"}]})", "events[0]: \"frame\" must be a positive integer"},
      {R"({"events": [{"frame": 1.5, "click": "A"}]})", "events[0]: \"frame\" must be a positive integer"},
      {R"({"events": [{"frame": 2}]})", "events[0]: has no kind member (one of \"click\", \"native\", "},
      {R"({"events": [{"frame": 2, "clik": "A"}]})", "events[0]: unknown member \"clik\""},
      {R"({"events": [{"frame": 2, "click": "A", "native": {}}]})", "events[0]: has both \"click\" and \"native\""},
      {R"({"events": [{"frame": 2, "click": ""}]})", "events[0]: \"click\" must be a non-empty text"},
      {R"({"events": [{"frame": 2, "native": "x"}]})", "events[0]: \"native\" must be an object"},
      {R"({"events": [{"frame": 2, "native": {"method": "M"}}]})", "events[0]: \"native\".\"object\" must be a non-empty text"},
      {R"({"events": [{"frame": 2, "native": {"object": "O", "method": "M", "text": 5}}]})",
       "events[0]: \"native\".\"text\" must be a text"},
      {R"({"events": [{"frame": 2, "native": {"object": "O", "method": "M", "txt": ""}}]})",
       "events[0]: \"native\" has an unknown member \"txt\""},
      {hostile.c_str(), "bad JSON at offset 522: nesting deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The printed script is cut to 80 characters because the nested one is far too long for a
    // failure message.
    EXPECT_FALSE(ParseInputScript(c.json, &error)) << std::string(c.json).substr(0, 80);
    // If a script were accepted without an error text, the empty string would fail this check as
    // well.
    EXPECT_NE(error.find(c.reason), std::string::npos) << std::string(c.json).substr(0, 80) << " -> " << error;
  }
}

// The eight frames run to their end whatever happens to single events: a bad target costs one
// warning and neither stops the run nor changes its exit code 0.
TEST(RunInput, EventsReachTheGameAtTheirFramesAndMissingTargetsOnlyWarn) {
  runprobe::ProbePackage package;
  gameclient::RunOptions options;
  options.frames = 8;
  // A frame 6 event is listed first, so the run has to order events by frame itself. The frame 5
  // events each miss in a different way: inactive, absent, not interactable, without a widget, and
  // a message to an unknown receiver. Frame 20 lies beyond the run's 8 frames.
  options.input_file = package.File("input.json", R"({"events": [
      {"frame": 6, "native": {"object": "Receiver", "method": "OnMessage", "text": "hello"}},
      {"frame": 3, "click": "Panel/Btn"},
      {"frame": 4, "click": "Toggle"},
      {"frame": 5, "click": "Panel/Hidden"},
      {"frame": 5, "click": "Panel/Nowhere"},
      {"frame": 5, "click": "Panel/Locked"},
      {"frame": 5, "click": "Panel/Plain"},
      {"frame": 5, "native": {"object": "Nobody", "method": "OnMessage"}},
      {"frame": 6, "native": {"object": "Receiver", "method": "OnMessage", "text": "again"}},
      {"frame": 20, "click": "Panel/Btn"}]})");
  runprobe::ProbeRun run = runprobe::Run(package, options);
  EXPECT_EQ(run.exit_code, 0);
  // Compares the whole list, so a second click, such as the one meant for frame 20, would fail
  // here too.
  EXPECT_EQ(run.Matching("probe: click"), (std::vector<std::string>{"log\tprobe: click at frame 3"}));
  // The toggle starts off, so a single click turns it on and the listener receives True.
  EXPECT_TRUE(run.Has("log\tprobe: toggle True at frame 4"));
  // Sorted by frame; within a frame in file order.
  EXPECT_EQ(run.Matching("probe: message"),
            (std::vector<std::string>{"log\tprobe: message hello at frame 6", "log\tprobe: message again at frame 6"}));
  EXPECT_TRUE(run.Has("warning\tinput: frame 5: no active object Panel/Hidden to click"));
  EXPECT_TRUE(run.Has("warning\tinput: frame 5: no active object Panel/Nowhere to click"));
  EXPECT_TRUE(run.Has("warning\tinput: frame 5: Panel/Locked is not interactable; the click was ignored"));
  EXPECT_TRUE(run.Has("warning\tinput: frame 5: Panel/Plain has no Button or Toggle to click"));
  // Searches for a part of the line because the message comes from SendMessage and not from the
  // input code; the count shows it is reported once.
  EXPECT_EQ(run.Matching("SendMessage: no active object named Nobody").size(), 1u);
  // Only the frame 20 event is counted; those that missed their target at frame 5 were tried and
  // have their own warnings.
  EXPECT_TRUE(run.Has("warning\tinput: 1 events were not injected: their frames come after the last frame 8"));
  EXPECT_TRUE(run.Has("log\tprobe: application quit after frame 8"));  // the run went on to its end
}

// The script sends Quit at frame 40, and the probe answers it by asking to quit with code 7.
// Without a cap the run ends there with 7; with a cap of 10 the message is never delivered and the
// run ends with 3. The application's quit hook runs either way.
TEST(RunInput, UntilQuitEndsWhenTheGameAsksAndFailsWhenTheFrameCapComesFirst) {
  struct Case {
    int frames;  // 0: no limit, as --until-quit without --frames gives
    int exit_code;
    const char* last_line;
  };
  const Case cases[] = {
      {0, 7, "log\tprobe: application quit after frame 40"},
      {10, 3, "log\tprobe: application quit after frame 10"},
  };
  for (const Case& c : cases) {
    // A new package for each case gives it its own log, so the exact match below sees one run
    // only.
    runprobe::ProbePackage package;
    gameclient::RunOptions options;
    options.until_quit = true;
    options.frames = c.frames;
    options.input_file = package.File("input.json", R"({"events": [
        {"frame": 40, "native": {"object": "Receiver", "method": "Quit"}}]})");
    runprobe::ProbeRun run = runprobe::Run(package, options);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.frames;
    EXPECT_EQ(run.Matching("application quit"), (std::vector<std::string>{c.last_line})) << c.frames;
  }
}

// Covers the four outcomes of a waiting event: run after a delay, run as soon as its object shows,
// dropped at its timeout, and still waiting when the run ends.
TEST(RunInput, WhenEventsWaitForTheirObjectAndGiveUpAtTheirTimeout) {
  runprobe::ProbePackage package(/*pop_ups=*/true);
  gameclient::RunOptions options;
  options.frames = 12;
  // The probe's own HintView holds its BtnConfirm directly, so the path through Panel can only
  // lead to the launcher's pop-up. The last event has no timeout and therefore waits through all
  // 12 frames.
  options.input_file = package.File("input.json", R"({"events": [
      {"when": "active:Panel/Btn", "after": 2, "click": "Panel/Btn"},
      {"when": "active:HintView/Panel/BtnConfirm", "click": "HintView/Panel/BtnConfirm"},
      {"when": "active:Panel/Hidden", "timeout": 5, "click": "Panel/Hidden"},
      {"when": "active:Panel/Nowhere", "click": "Panel/Nowhere"}]})");
  runprobe::ProbeRun run = runprobe::Run(package, options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.Matching("probe: click"), (std::vector<std::string>{"log\tprobe: click at frame 3"})) << "active at frame 1, 2 after";
  EXPECT_EQ(run.Matching("probe: confirmed").size(), 1u) << "the pop-up's button, clicked once it shows";
  // The index counts from 0 in file order, so events[2] is the third entry. The line is logged as
  // an error, yet the exit code stays 0.
  EXPECT_TRUE(run.Has("error\tinput: events[2]: Panel/Hidden was not active by frame 5; the event is dropped"));
  // The count is 1 and not 2 because the event dropped at frame 5 is no longer waiting.
  EXPECT_TRUE(run.Has("warning\tinput: 1 events never ran: their objects were not active by the last frame 12"));
}

TEST(RunInput, DumpTreeWritesTheActiveSceneAfterItsFrame) {
  runprobe::ProbePackage package;
  gameclient::RunOptions options;
  options.frames = 4;
  options.input_file = package.File("input.json", R"({"events": [{"frame": 3, "click": "Toggle"}]})");
  // Without a text, File only builds the path; the files come from the run itself.
  const std::string before = package.File("tree-2.json");
  const std::string after = package.File("tree-3.json");
  // Each pair is a frame and its file. Frames 2 and 3 stand on either side of the click's effect,
  // and the second also shows that a dump is taken after its frame's input has been handled.
  options.tree_dumps = {{2, before}, {3, after}};
  ASSERT_EQ(runprobe::Run(package, options).exit_code, 0);
  // The toggle's state before and after the click of frame 3; inactive objects are left out.
  for (const auto& [file, on] : {std::pair{before, false}, std::pair{after, true}}) {
    SCOPED_TRACE(file);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    ASSERT_FALSE(doc.HasParseError()) << text;
    // The searches are on the raw text, so they also depend on the dump writing one space after
    // each colon.
    EXPECT_NE(text.find("\"name\": \"Btn\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"name\": \"Hidden\""), std::string::npos) << "inactive";
    EXPECT_NE(text.find(std::string("\"isOn\": ") + (on ? "true" : "false")), std::string::npos) << text;
  }
}
