// The crash-report service: records exception reports and appends each one, whole, to a report file
// under the persistent data directory.
//
//   engine::CrashReportService::Init("0a1b2c3d4e");
//   engine::CrashReportService::EnableUncaughtExceptionHandler();
//   engine::CrashReportService::ReportException("custom_login", "12:00:01", "stack text");
//
// The report file is "<persistent data>/crash_reports.jsonl": one JSON object per line,
//   {"app_id":"0a1b2c3d4e","kind":"handled","name":"custom_login","message":"12:00:01",
//    "stack":"stack text","time":1767225600123}
// with `time` in milliseconds since the epoch (UTC). Each report is written by one append of the
// whole line followed by fsync, so a report already on disk survives a crash right after it; a
// reader ignores a last line without its newline (a write cut short by power loss).
//
// The service is process-wide, like the platform SDK it stands in for; its operations may be called
// from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class CrashReportKind {
  Handled,    // reported by the game (ReportException)
  Exception,  // an exception line of the engine log: caught at an engine boundary, not by the game
  Uncaught,   // a C++ exception that reached std::terminate
};

// "handled", "exception", "uncaught": the kinds as written in the report file.
std::string_view CrashReportKindName(CrashReportKind kind);

struct CrashReport {
  CrashReportKind kind = CrashReportKind::Handled;
  std::string name;
  std::string message;
  std::string stack;
  std::int64_t time = 0;  // milliseconds since the epoch (UTC)
};

class CrashReportService {
 public:
  static constexpr const char* kFileName = "crash_reports.jsonl";

  // Starts the service with an application id, or starts it again with a new one. The report file
  // goes under the current engine's persistent data directory (created when missing; "./data" when
  // no engine is current). Debug mode starts off; an enabled uncaught-exception handler stays.
  static void Init(const std::string& app_id);
  static bool IsInitialized();
  static std::string AppId();
  // The report file; empty before Init.
  static std::string ReportFilePath();

  // In debug mode every report also writes a plain log line naming it and the file.
  static void SetDebugMode(bool on);
  static bool DebugMode();

  // Installs the handlers of uncaught exceptions (idempotent):
  // - exception lines of the engine log (what the frame loop, the web layer and the script bridge
  //   catch at their boundaries) become reports of kind Exception, with the line's stack text;
  // - a C++ exception that reaches std::terminate is reported as Uncaught (its type as the name, its
  //   what() as the message, the native stack as the stack), then the terminate handler that was
  //   installed before runs (the standard one prints the exception and aborts); if it returns, the
  //   process aborts. A terminate raised while the report is being made aborts at once.
  static void EnableUncaughtExceptionHandler();
  static bool UncaughtExceptionHandlerEnabled();

  // Reports a handled exception. Before Init the report is dropped with a warning line.
  static void ReportException(const std::string& name, const std::string& message, const std::string& stack);

  // The reports recorded since Init, oldest first.
  static std::vector<CrashReport> Reports();

  // The report's line in the report file, without the newline.
  static std::string ToJsonLine(const CrashReport& report, const std::string& app_id);

  // Stops the service: removes the log handler, puts the previous terminate handler back and
  // forgets the settings and recorded reports (the file stays). For runners and tests that start over.
  static void Shutdown();
};

}  // namespace engine
