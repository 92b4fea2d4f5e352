// Setting a client up from the command line: log routing, the engine's screen, application info,
// package files, built-in resources and the framework's global settings.
#pragma once

#include <memory>
#include <string>

#include "app/gameclient/client_runner.h"
#include "app/gameclient/package_loader.h"

namespace engine {
class Engine;
class LogSink;
enum class LogKind;
}

namespace gameclient {

// The least kind of line the console shows at `level` ("log", "warning", "error").
engine::LogKind ConsoleLevel(const std::string& level);
// The console sink, showing lines of `level` or worse.
std::shared_ptr<engine::LogSink> ConsoleAt(const std::string& level);

// Routes log lines to the console (unless quiet; at the options' log level) and the log file for
// its lifetime; on a log file that cannot be written sets *error.
class LogRouting {
 public:
  LogRouting(const RunOptions& options, std::string* error);
  ~LogRouting();
};

// Makes every path of the options absolute (against the working directory at the start), so that
// nothing later resolves one against another folder; false with *error when --data names something
// that is not a folder.
bool MakePathsAbsolute(RunOptions& options, std::string* error);
// A warning on stderr when the language is none the client has texts for (they fall back to English).
void WarnOfUnknownLanguage(const std::string& language);

// Registers the framework's components, installs the package's build settings (and its cipher
// settings), forgets what an earlier run computed, and points the engine at the package. A source
// tree is mounted in the content system too (development mode: keys read the tree's files), with the
// line "development mode: content keys read from the source tree <path>".
void PrepareClient(engine::Engine& engine, const RunOptions& options, const LoadedPackage& package);

}  // namespace gameclient
