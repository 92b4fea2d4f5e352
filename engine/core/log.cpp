// The engine log. A mutex keeps sinks whole-line when workers log; the event stays on the main thread.
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <map>
#include <thread>

namespace engine {

namespace {

// The mutex guards every field except enabled, which is atomic so that Write and the LogInfo
// family can test the switch without locking.
struct LogState {
  std::mutex mutex;
  std::atomic<bool> enabled{true};
  std::vector<std::shared_ptr<LogSink>> sinks;
  // Ordered by id, and ids only grow, so handlers run in the order they were added.
  std::map<int, Log::Handler> handlers;
  int next_handler = 1;
  std::vector<LogLine> queued;
  // Until SetMainThread is called, the thread that first touches the log counts as the main one.
  std::thread::id main_thread = std::this_thread::get_id();
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogKindName(LogKind kind) {
  switch (kind) {
    case LogKind::Log: return "log";
    case LogKind::Warning: return "warning";
    case LogKind::Error: return "error";
    case LogKind::Assert: return "assert";
    case LogKind::Exception: return "exception";
  }
  return "log";
}

void ConsoleSink::Write(const LogLine& line) {
  std::ostream& out = line.kind == LogKind::Log ? std::cout : std::cerr;
  if (line.kind == LogKind::Log) {
    out << line.message << '\n';
  } else {
    out << '[' << LogKindName(line.kind) << "] " << line.message << '\n';
  }
  out.flush();
}

// Mode "w" empties an existing file. When the open fails, file_ stays null and Write drops its
// lines.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}

FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}

void FileSink::Write(const LogLine& line) {
  if (!file_) return;
  std::string text(LogKindName(line.kind));
  text += '\t';
  for (char c : line.message) {
    // One message must stay one line of the file, so a line break becomes a backslash and an n; a
    // carriage return is dropped.
    if (c == '\n') {
      text += "\\n";
    } else if (c != '\r') {
      text += c;
    }
  }
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

std::vector<std::string> CaptureSink::Messages(LogKind kind) const {
  std::vector<std::string> out;
  for (const LogLine& line : lines) {
    if (line.kind == kind) out.push_back(line.message);
  }
  return out;
}

bool CaptureSink::Contains(std::string_view text) const {
  for (const LogLine& line : lines) {
    if (line.message.find(text) != std::string::npos) return true;
  }
  return false;
}

// Sinks get the line first, on the calling thread. After that a worker's line waits in the queue
// for DeliverQueued, while a main-thread line goes straight to the handlers.
void Log::Write(LogKind kind, std::string message, std::string stack) {
  LogState& state = State();
  if (!state.enabled.load()) return;
  LogLine line{kind, std::move(message), std::move(stack)};
  std::vector<Handler> handlers;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    // Sinks run with the mutex held, so a sink must not log or add and remove sinks itself: the
    // mutex is not recursive.
    for (const auto& sink : state.sinks) sink->Write(line);
    if (std::this_thread::get_id() != state.main_thread) {
      // Kept for the main thread only while someone listens, so a tool without handlers never grows it.
      if (!state.handlers.empty()) state.queued.push_back(std::move(line));
      return;
    }
    // Copied because a handler may add or remove handlers while it runs, which would lock the
    // mutex again and alter the map being walked.
    for (const auto& [id, handler] : state.handlers) handlers.push_back(handler);
  }
  // Handlers run outside the lock: they may log themselves.
  for (const Handler& handler : handlers) handler(line);
}

bool Log::Enabled() { return State().enabled.load(); }
void Log::SetEnabled(bool enabled) { State().enabled.store(enabled); }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto& sinks = State().sinks;
  // Compares pointers and removes each match, so a sink added twice is gone after one call.
  std::erase(sinks, sink);
}

void Log::ClearSinks() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().sinks.clear();
}

int Log::AddHandler(Handler handler) {
  std::lock_guard<std::mutex> lock(State().mutex);
  int id = State().next_handler++;
  State().handlers[id] = std::move(handler);
  return id;
}

void Log::RemoveHandler(int id) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().handlers.erase(id);
}

void Log::DeliverQueued() {
  std::vector<LogLine> queued;
  std::vector<Handler> handlers;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Takes the whole queue in one step to keep the lock short; lines that workers log while the
    // handlers run wait for the next call.
    queued.swap(State().queued);
    for (const auto& [id, handler] : State().handlers) handlers.push_back(handler);
  }
  for (const LogLine& line : queued) {
    for (const Handler& handler : handlers) handler(line);
  }
}

void Log::SetMainThread() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().main_thread = std::this_thread::get_id();
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) { Log::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

}  // namespace engine
