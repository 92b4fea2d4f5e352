// gameclient script: runs one Lua file in a fresh environment with the native modules and every
// registered host class, for trying the host API without building a package.
#pragma once

#include <string>

#include "app/gameclient/client_runner.h"

namespace gameclient {

struct ScriptOptions {
  std::string file;
  RunOptions client;  // package (optional), data dir, frames, dt, log
};

// Runs the file. With a package the client is set up as gameclient run's boot does, without the
// launcher: package files open, the content system started from the package's runtime settings, and
// the global scheduler starting queued keyed loads each frame. It returns 0 when the file returns, unless it defined a global Update: then
// frames step (completions delivered, Update(dt) called) until the script calls os.exit(code) —
// which ends the run with that code after the quit hooks — or the frame budget is spent (exit 3).
// A script error prints "Script exception : {0}\n {1}" and gives exit 1.
int RunScript(const ScriptOptions& options);

}  // namespace gameclient
