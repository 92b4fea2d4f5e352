// The engine log: kinds, the on/off switch, sinks (console, file, capture) and the main-thread event.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.h"

namespace engine {

enum class LogKind { Log, Warning, Error, Assert, Exception };

// "log", "warning", "error", "assert", "exception": the names used in log files.
std::string_view LogKindName(LogKind kind);

struct LogLine {
  LogKind kind;
  std::string message;
  std::string stack;  // stack trace text, empty when none was given
};

// Receives every line that passes the switch. Sinks may be called from any thread, one line at a time.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogLine& line) = 0;
};

// Writes "message" lines to stdout and warnings and worse to stderr.
class ConsoleSink : public LogSink {
 public:
  void Write(const LogLine& line) override;
};

// Appends "KIND<TAB>message" lines, newlines inside a message written as "\n", flushed per line.
class FileSink : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LogLine& line) override;

 private:
  std::FILE* file_ = nullptr;
};

// Keeps every line in memory; tests read it.
class CaptureSink : public LogSink {
 public:
  void Write(const LogLine& line) override { lines.push_back(line); }
  std::vector<std::string> Messages(LogKind kind) const;
  bool Contains(std::string_view text) const;
  void Clear() { lines.clear(); }
  std::vector<LogLine> lines;
};

// The process-wide log. Lines written while the switch is off go nowhere. Lines written on the main
// thread reach the message event at once; lines from other threads are queued and reach it when the
// main thread next calls DeliverQueued (the frame loop does, every frame).
class Log {
 public:
  using Handler = std::function<void(const LogLine&)>;

  static void Write(LogKind kind, std::string message, std::string stack = {});

  static bool Enabled();
  static void SetEnabled(bool enabled);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();

  // The message event; returns an id for RemoveHandler.
  static int AddHandler(Handler handler);
  static void RemoveHandler(int id);
  static void DeliverQueued();

  // The thread that owns the message event; set by the engine when it starts.
  static void SetMainThread();
};

// A line from a format literal and its arguments; outside data goes in as an argument only.
template <typename... Args>
void LogInfo(FormatString<Args...> format, const Args&... args) {
  if (!Log::Enabled()) return;  // no formatting for a line nobody gets
  Log::Write(LogKind::Log, Format(format, args...));
}
template <typename... Args>
void LogWarning(FormatString<Args...> format, const Args&... args) {
  if (!Log::Enabled()) return;  // no formatting for a line nobody gets
  Log::Write(LogKind::Warning, Format(format, args...));
}
template <typename... Args>
void LogError(FormatString<Args...> format, const Args&... args) {
  if (!Log::Enabled()) return;  // no formatting for a line nobody gets
  Log::Write(LogKind::Error, Format(format, args...));
}

// A line of ready text, written as it is: braces in it are not placeholders. Chosen over the
// templates above for a call without arguments, literal or not.
inline void LogInfo(std::string_view text) { Log::Write(LogKind::Log, std::string(text)); }
inline void LogWarning(std::string_view text) { Log::Write(LogKind::Warning, std::string(text)); }
inline void LogError(std::string_view text) { Log::Write(LogKind::Error, std::string(text)); }

// Attaches a capture sink for the lifetime of the object (tests).
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  CaptureSink& operator*() { return *sink_; }
  CaptureSink* operator->() { return sink_.get(); }

 private:
  std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine
