// The headless client run.
#include "app/gameclient/client_runner.h"

#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <memory>

#include "app/gameclient/auto_confirm.h"
#include "app/gameclient/client_setup.h"
#include "app/gameclient/frame_pacer.h"
#include "app/gameclient/input/input_script_player.h"
#include "app/gameclient/package_loader.h"
#include "app/gameclient/run_environment.h"
#include "app/gameclient/run_launcher_status.h"
#include "app/gameclient/run_report.h"
#include "app/gameclient/run_stats.h"
#include "app/gameclient/status_line.h"
#include "app/gameclient/update_failure_watch.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace gameclient {

namespace {
// Takes a run from its options to an exit code in three phases: load and check the inputs, step
// frames, then shut down and settle on one outcome. Problems in set-up leave through Fail, with
// one line on stderr and exit code 2, while conditions met during stepping end the loop and are
// told apart afterwards. The helpers are locals of RunClient, so they are destroyed in reverse
// order of creation and the engine goes last.
int Fail(const std::string& reason) {
  std::cerr << "gameclient: " << reason << '\n';
  return kExitBadArguments;
}
}  // namespace

int RunClient(const RunOptions& given) {
  // First: everything below configures or uses the engine's services, and they end with it.
  engine::Engine engine;
  engine.random().InitState(given.seed);
  std::string error;
  RunOptions options = given;
  if (!MakePathsAbsolute(options, &error)) return Fail(error);
  WarnOfUnknownLanguage(options.language);
  auto package = LoadPackage(options.package, &error);
  if (!package) return Fail(error);
  std::vector<InputEvent> events;
  if (!options.input_file.empty()) {
    auto script = LoadInputScript(options.input_file, &error);
    if (!script) return Fail(error);
    events = std::move(*script);
  }
  auto environment = RunEnvironment::Open(options, &error);
  if (!environment) return Fail(error);

  // On a terminal the status line takes the console's place and writes its log lines itself.
  const bool live = !options.quiet && isatty(STDOUT_FILENO);
  RunOptions routing_options = options;
  routing_options.quiet = options.quiet || live;
  // The constructor clears the log's sinks, so a sink added before this point would be lost. It
  // reports failure through error, which is still empty here because each earlier failure has
  // returned.
  LogRouting routing(routing_options, &error);
  if (!error.empty()) return Fail(error);
  std::unique_ptr<StatusLine> status;
  if (live) {
    status = std::make_unique<StatusLine>(std::cout, std::make_shared<engine::ConsoleSink>(), TerminalColumns);
    status->ShowLinesFrom(ConsoleLevel(options.log_level));
  }
  const RunReport report(FailOnKind(options.fail_on));

  PrepareClient(engine, options, *package);
  environment->ApplyTo(engine);
  InputScriptPlayer input(engine, std::move(events));
  std::unique_ptr<AutoConfirm> auto_confirm;
  if (options.auto_confirm) auto_confirm = std::make_unique<AutoConfirm>(engine);
  const UpdateFailureWatch update(options.auto_confirm, options.update_retries);
  if (!engine.resources().Instantiate(package->settings.first_scene)) {
    return Fail("the first scene " + package->settings.first_scene + " of " + options.package +
                " could not be made (missing from the built-in resources, or see the log)");
  }
  std::uint64_t frame = 0;
  const auto limit = static_cast<std::uint64_t>(options.frames);
  FramePacer pacer(options.dt, options.realtime);
  const TreeDumps dumps(options.tree_dumps);
  Screenshots screenshots(options.screenshots);
  const RunStats stats(options.stats_every);
  const RunDeadline deadline(options.timeout);
  bool timed_out = false;
  // frame counts completed steps and goes up after the body, which is why the hooks are given
  // frame + 1. With a limit of 600, the last step starts with frame at 599 and the hooks see 600.
  for (; (limit == 0 || frame < limit) && !engine.quitRequested() && !update.verdict() && !report.failedOn(); ++frame) {
    // Checked between steps, so a slow step is not cut short. If the time runs out during the last
    // allowed step, the limit ends the loop first and the run does not count as timed out.
    if (deadline.Passed()) {
      timed_out = true;
      break;
    }
    engine.Step(options.dt);
    dumps.AfterFrame(engine, frame + 1);
    screenshots.AfterFrame(engine, frame + 1);
    stats.AfterFrame(engine, frame + 1);
    if (status) status->Update(LauncherStatus());
    pacer.AfterFrame();
  }
  if (input.pending() > 0) {
    engine::LogWarning("input: {0} events were not injected: their frames come after the last frame {1}",
                       input.pending(), frame);
  }
  if (input.waiting() > 0) {
    engine::LogWarning("input: {0} events never ran: their objects were not active by the last frame {1}", input.waiting(), frame);
  }
  // Read before the Quit call below, so that it reflects a request made during the run and not
  // this shutdown.
  const bool quit_asked = engine.quitRequested();
  screenshots.AtEnd(engine, frame);
  engine.Quit();
  status.reset();
  if (!environment->WriteNativeLog(&error)) return Fail(error);
  if (!environment->FinishAudioOut(&error)) return Fail(error);

  // Starts as the normal ending, with the engine's quit code. The chain below puts the first
  // failure that applies in its place, so its order is the priority: an update verdict wins over a
  // failed log line, and that over a time-out.
  RunOutcome outcome{engine.quitCode(), quit_asked ? "quit" : "frame budget spent", "", frame};
  if (update.verdict()) {
    outcome = {kExitUpdateFailed, "update failed", *update.verdict(), frame};
  } else if (auto line = report.failedOn()) {
    outcome = {kExitFailedOn, "failed on a log line", "--fail-on " + options.fail_on + ": " + *line, frame};
  } else if (timed_out) {
    outcome = {kExitTimeout, "time-out",
               engine::Format("the run passed its time-out of {0} s at frame {1}", options.timeout, frame), frame};
  } else if (options.until_quit && !quit_asked) {
    // With until_quit, 600 steps without a quit request end here with exit code 3; without it, the
    // same run keeps the engine's quit code.
    outcome = {kExitFrameLimit, "frame limit", engine::Format("the game did not ask to quit within {0} frames", frame), frame};
  } else if (auto failure = screenshots.firstFailure()) {
    outcome = {kExitBadArguments, "screenshot failed", *failure, frame};
  }
  if (!outcome.detail.empty()) std::cerr << "gameclient: " << outcome.detail << '\n';
  // A report that cannot be written turns even a successful run into exit code 2.
  if (!options.report_file.empty() && !report.Write(options.report_file, outcome, &error)) return Fail(error);
  return outcome.code;
}

}  // namespace gameclient
