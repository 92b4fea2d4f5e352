// The run report: a log sink and a web-request observer that count, and the JSON written at the end.
#include "app/gameclient/run_report.h"

#include <sys/resource.h>

#include <fstream>
#include <mutex>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/web/web_multi.h"
#include "engine/web/web_request.h"

namespace gameclient {

namespace {

// The update step a request belongs to, from what it fetches.
std::string StepOf(const std::string& url) {
  // The query goes first, because a slash inside it would mislead the search for the last path
  // part. "aa/version.txt?t=5" becomes "aa/version.txt", then "version.txt". Without a '?', find
  // gives npos and the whole text is kept.
  std::string path = url.substr(0, url.find('?'));
  // Without a slash, rfind gives npos and adding 1 wraps it to 0, so the text stays whole.
  path = path.substr(path.rfind('/') + 1);
  if (path == "serverlist") return "server list";
  if (path == "version.txt") return "version record";
  // Both suffixes are five characters long, so a bare ".hash" or ".json" with no name before it
  // counts as "other".
  if (path.size() > 5 && path.ends_with(".hash")) return "catalog hash";
  if (path.size() > 5 && path.ends_with(".json")) return "catalog";
  if (path.ends_with(".bundle")) return "bundles";
  return "other";
}

// User plus system time of the whole process, all threads, since the process began, while the
// report's wall time starts with the RunReport. User 1 s 700000 µs and system 0 s 600000 µs give 1
// + 1.3 = 2.3.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

// Log lines may come from any thread; requests only on the main thread.
class RunReport::Counter : public engine::LogSink {
 public:
  explicit Counter(std::optional<engine::LogKind> failOn) : fail_on_(failOn) {}

  void Write(const engine::LogLine& line) override {
    std::lock_guard lock(mutex_);
    ++lines_[std::string(engine::LogKindName(line.kind))];
    // The comparisons rely on the order of LogKind, with Exception above Error. last_error_ is
    // replaced each time, while failed_on_ is set once: with a limit of Exception, an error
    // followed by two exceptions leaves the first exception in failed_on_ and the second in
    // last_error_.
    const bool error = line.kind >= engine::LogKind::Error;
    if (error) last_error_ = line.message;
    if (fail_on_ && line.kind >= *fail_on_ && !failed_on_) failed_on_ = std::string(engine::LogKindName(line.kind)) + ": " + line.message;
  }

  // Takes no lock, so RunReport::Write, which reads steps_, must run on the same thread. A failed
  // request still adds to the count and to the bytes.
  void Finished(const engine::WebRequest& request) {
    Step& step = steps_[StepOf(request.url())];
    ++step.requests;
    step.bytes += request.downloadedBytes();
    if (request.IsNetworkError() || request.IsHttpError()) ++step.failed;
  }

  struct Step {
    std::uint64_t requests = 0;
    std::uint64_t failed = 0;
    std::uint64_t bytes = 0;
  };
  // Guards lines_, last_error_ and failed_on_, which the log sink may change from another thread.
  mutable std::mutex mutex_;
  std::optional<engine::LogKind> fail_on_;
  std::map<std::string, std::uint64_t> lines_;
  std::string last_error_;
  std::optional<std::string> failed_on_;
  std::map<std::string, Step> steps_;
};

std::optional<engine::LogKind> FailOnKind(const std::string& name) {
  if (name == "error") return engine::LogKind::Error;
  if (name == "exception") return engine::LogKind::Exception;
  return std::nullopt;
}

// The sink list and the observer each hold a share of the counter, so it does not depend on this
// object's address.
RunReport::RunReport(std::optional<engine::LogKind> failOn) : counter_(std::make_shared<Counter>(failOn)) {
  engine::Log::AddSink(counter_);
  engine::WebMulti::Instance().SetFinishedObserver(
      [counter = counter_](const engine::WebRequest& request) { counter->Finished(request); });
}

// Undoes both registrations; the empty observer also drops the lambda's share of the counter.
RunReport::~RunReport() {
  engine::WebMulti::Instance().SetFinishedObserver({});
  engine::Log::RemoveSink(counter_);
}

// Returns a copy made under the lock, since a reference could be read while another thread sets
// the value.
std::optional<std::string> RunReport::failedOn() const {
  std::lock_guard lock(counter_->mutex_);
  return counter_->failed_on_;
}

bool RunReport::Write(const std::string& path, const RunOutcome& outcome, std::string* error) const {
  // Held until the file is written, so log lines from other threads wait. Nothing below may log:
  // the sink would lock this non-recursive mutex again on the same thread.
  std::lock_guard lock(counter_->mutex_);
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> out(buffer);
  out.StartObject();
  out.Key("exit_code");
  out.Int(outcome.code);
  out.Key("exit_reason");
  out.String(outcome.reason.c_str());
  out.Key("detail");
  out.String(outcome.detail.c_str());
  out.Key("frames");
  out.Uint64(outcome.frames);
  out.Key("wall_seconds");
  out.Double(std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
  out.Key("cpu_seconds");
  out.Double(CpuSeconds());
  out.Key("requests");
  out.StartObject();
  // Steps come out sorted by name, and one that had no request has no entry.
  for (const auto& [name, step] : counter_->steps_) {
    out.Key(name.c_str());
    out.StartObject();
    out.Key("count");
    out.Uint64(step.requests);
    out.Key("failed");
    out.Uint64(step.failed);
    out.Key("bytes");
    out.Uint64(step.bytes);
    out.EndObject();
  }
  out.EndObject();
  out.Key("log_lines");
  out.StartObject();
  for (const auto& [kind, count] : counter_->lines_) {
    out.Key(kind.c_str());
    out.Uint64(count);
  }
  out.EndObject();
  out.Key("last_error");
  out.String(counter_->last_error_.c_str());
  out.EndObject();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << buffer.GetString() << '\n';
  // The flush pushes buffered bytes out, so a full disk shows here; a file that could not be
  // opened fails here too.
  if (!file.flush()) {
    *error = "cannot write the report " + path;
    return false;
  }
  return true;
}

}  // namespace gameclient
