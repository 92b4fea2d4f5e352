// gameclient script: the command line of the single-file script runner.
#include "app/gameclient/commands.h"
#include "app/gameclient/option_checks.h"
#include "app/gameclient/script_limit_options.h"
#include "app/gameclient/script_runner.h"

namespace gameclient {

// Binds to the client part of ScriptOptions the same fields that the run command fills, so both
// commands share their meaning.
void AddScriptCommand(CLI::App& app, int* exit_code) {
  auto options = std::make_shared<ScriptOptions>();
  // Set before parsing, so that --quiet can still turn it on.
  options->client.quiet = false;
  CLI::App* script = app.add_subcommand("script", "Run one Lua file against the host API");
  script->add_option("FILE", options->file, "The Lua file")->required();
  script->add_option("--package", options->client.package, "Package or content source tree to read content from");
  script->add_option("--data", options->client.data_dir, "Persistent data directory");
  script->add_option("--frames", options->client.frames, "Frames to step at most when the file defines Update")
      ->check(WholeNumberFrom(1));
  script->add_option("--log", options->client.log_file, "Write every log line to FILE as KIND<TAB>message");
  script->add_flag("--quiet", options->client.quiet, "No log lines on the console");
  AddScriptLimitOptions(script, &options->client.script_limits);
  // Holding options here keeps the bound fields alive until parsing writes them. The exit code's
  // int must live that long too.
  script->callback([options, exit_code] { *exit_code = RunScript(*options); });
}

}  // namespace gameclient
