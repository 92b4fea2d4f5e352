// The crash-report service: process-wide state, the whole-line appends and the uncaught-exception hooks.
#include "engine/services/crash_report.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <typeinfo>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The mutex guards all the other fields. An empty path means the service is not started, which
// Record relies on to drop a report.
struct ServiceState {
  std::mutex mutex;
  bool initialized = false;
  bool debug = false;
  bool handler_enabled = false;
  // The id Log::AddHandler gave; Shutdown needs it to remove the handler.
  int log_handler = 0;
  std::string app_id;
  std::string path;
  std::vector<CrashReport> reports;
  std::uint64_t run = 0;  // counts Init calls: the end hook of an earlier run stops nothing
};

// Never destroyed: a terminate during static destruction still finds it.
ServiceState& State() {
  static ServiceState* state = new ServiceState();
  return *state;
}

// The terminate handler that was installed before ours; read by the handler without the lock.
std::atomic<std::terminate_handler> g_previous_terminate{nullptr};

// Wall-clock time, so it can jump when the system clock is set; do not rely on it to order
// reports.
std::int64_t NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Appends `line` with one write (repeated only if the system writes part of it) and syncs it to
// disk. False with *error on failure.
bool AppendWhole(const std::string& path, const std::string& line, std::string* error) {
  // O_APPEND puts each write at the file's current end, so earlier lines are not overwritten even
  // when another process appends too. The file is opened anew for each report and created if it is
  // missing.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = std::generic_category().message(errno);
    return false;
  }
  size_t done = 0;
  // After a partial write the loop goes on with the rest: if 60 of 100 bytes were taken, the next
  // write starts at offset 60 with 40 bytes.
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0) {
      // A signal came before any byte was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      *error = std::generic_category().message(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  // The text is made before close, which may change errno.
  if (!synced) *error = std::generic_category().message(errno);
  ::close(fd);
  return synced;
}

// Records the report and writes its line. Never throws: it runs inside log handlers and the
// terminate handler.
void Record(CrashReport report) noexcept {
  // Nothing may escape a noexcept function: an exception here would call std::terminate, so a
  // failure to report is swallowed.
  try {
    std::string path;
    std::string app_id;
    bool debug = false;
    {
      // The lock covers only copying the settings and storing the report. File work and logging
      // follow after its release, so a slow disk does not block other callers, and a log handler
      // that calls the service does not wait on a mutex its own thread holds.
      ServiceState& state = State();
      std::lock_guard<std::mutex> lock(state.mutex);
      if (state.initialized) {
        path = state.path;
        app_id = state.app_id;
        debug = state.debug;
        // Stored before the file is written, so Reports() includes a report whose write failed.
        state.reports.push_back(report);
      }
    }
    if (path.empty()) {
      LogWarning("CrashReport: the service is not started; report {0} dropped", report.name);
      return;
    }
    std::string error;
    // The newline is joined on before the write so that both go out in one append. JSON escapes
    // line breaks inside the texts, so a multi-line stack still takes one line of the file.
    if (!AppendWhole(path, CrashReportService::ToJsonLine(report, app_id) + "\n", &error)) {
      LogWarning("CrashReport: cannot write {0}: {1}", path, error);
    } else if (debug) {
      LogInfo("CrashReport: {0} report {1} written to {2}", CrashReportKindName(report.kind), report.name, path);
    }
  } catch (...) {
  }
}

// Turns a type's mangled name into its source form, such as "St13runtime_error" into
// "std::runtime_error". If that fails, the mangled text is returned. The ABI call allocates the
// result with malloc, hence the free, which accepts null.
std::string Demangle(const char* mangled) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  return name;
}

// The calling thread's native stack, one frame per line.
std::string NativeStack() {
  void* frames[64];
  // At most the 64 innermost frames are kept.
  const int count = ::backtrace(frames, 64);
  // The pointers and the strings they point to are one malloc block, so a single free releases
  // them all. Null means the allocation failed, and the stack is then left empty.
  char** symbols = ::backtrace_symbols(frames, count);
  std::string stack;
  for (int i = 0; symbols && i < count; ++i) {
    if (i) stack += '\n';
    stack += symbols[i];
  }
  std::free(symbols);
  return stack;
}

[[noreturn]] void OnTerminate() {
  static std::atomic<bool> entered{false};
  // The exchange returns the old value, so only the first entry goes on. A second one, from this
  // thread or another, aborts here instead of recursing.
  if (entered.exchange(true)) std::abort();
  CrashReport report{CrashReportKind::Uncaught, "unknown", "terminate called without an active exception", {}, NowMilliseconds()};
  // With no active exception the defaults set above stand. Otherwise rethrowing is how the handler
  // gets at the exception's type and text.
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      report.name = Demangle(typeid(e).name());
      report.message = e.what();
    } catch (...) {
      // A thrown value such as an int has no what(), but the ABI still knows its type, so `throw
      // 42` is reported as "int".
      const std::type_info* type = abi::__cxa_current_exception_type();
      report.name = type ? Demangle(type->name()) : "unknown";
      report.message = "exception of a type not derived from std::exception";
    }
  }
  // Building the text can throw for lack of memory. The report then goes out without a stack,
  // rather than re-entering terminate and being lost.
  try {
    report.stack = NativeStack();
  } catch (...) {
  }
  // Must come before the previous handler, which normally ends the process.
  Record(std::move(report));
  if (std::terminate_handler previous = g_previous_terminate.load()) previous();
  std::abort();
}

void OnLogLine(const LogLine& line) {
  // Only exception lines become reports. The warning and info lines that Record itself logs stop
  // here and cannot start a loop.
  if (line.kind != LogKind::Exception) return;
  Record({CrashReportKind::Exception, "exception", line.message, line.stack, NowMilliseconds()});
}

}  // namespace

std::string_view CrashReportKindName(CrashReportKind kind) {
  switch (kind) {
    case CrashReportKind::Handled: return "handled";
    case CrashReportKind::Exception: return "exception";
    case CrashReportKind::Uncaught: return "uncaught";
  }
  // Reached only for a value outside the enumeration.
  return "handled";
}

void CrashReportService::Init(const std::string& app_id) {
  const std::string folder = Engine::HasCurrent() ? Engine::Current().application().persistentDataPath : "./data";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The service starts even so; a report that then cannot open its file is logged as a warning by
  // Record.
  if (ec) LogWarning("CrashReport: cannot create {0}: {1}", folder, ec.message());
  ServiceState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.initialized = true;
  state.debug = false;
  state.app_id = app_id;
  state.path = (std::filesystem::path(folder) / kFileName).string();
  // Only the list in memory is emptied; the file keeps its lines and new reports are appended
  // after them.
  state.reports.clear();
  // The service reports into the engine's data folder, so it stops when that engine ends (unless a
  // later Init took it over for another run).
  const std::uint64_t run = ++state.run;
  if (Engine::HasCurrent()) {
    Engine::Current().services().AtEnd([run] {
      // The comparison is made under the lock, but the lock must be gone before Shutdown, which
      // takes the same non-recursive mutex.
      bool same_run = false;
      {
        std::lock_guard<std::mutex> lock(State().mutex);
        same_run = State().run == run;
      }
      if (same_run) Shutdown();
    });
  }
}

bool CrashReportService::IsInitialized() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().initialized;
}

std::string CrashReportService::AppId() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().app_id;
}

std::string CrashReportService::ReportFilePath() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().path;
}

void CrashReportService::SetDebugMode(bool on) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().debug = on;
}

bool CrashReportService::DebugMode() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().debug;
}

void CrashReportService::EnableUncaughtExceptionHandler() {
  ServiceState& state = State();
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.handler_enabled) return;
    // Set before installing, so a second call returns early. Installing twice would save
    // OnTerminate as its own predecessor, and the chain to the earlier handler would be lost.
    state.handler_enabled = true;
  }
  g_previous_terminate.store(std::set_terminate(OnTerminate));
  const int id = Log::AddHandler(OnLogLine);
  std::lock_guard<std::mutex> lock(state.mutex);
  state.log_handler = id;
}

bool CrashReportService::UncaughtExceptionHandlerEnabled() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().handler_enabled;
}

void CrashReportService::ReportException(const std::string& name, const std::string& message, const std::string& stack) {
  Record({CrashReportKind::Handled, name, message, stack, NowMilliseconds()});
}

// Returns a copy, which stays valid while other threads add reports or Shutdown clears the list.
std::vector<CrashReport> CrashReportService::Reports() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().reports;
}

std::string CrashReportService::ToJsonLine(const CrashReport& report, const std::string& app_id) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  // Passing the length writes a text with embedded null bytes whole and does not need the view to
  // be null-terminated.
  auto text = [&writer](const char* key, std::string_view value) {
    writer.Key(key);
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
  };
  writer.StartObject();
  text("app_id", app_id);
  text("kind", CrashReportKindName(report.kind));
  text("name", report.name);
  text("message", report.message);
  text("stack", report.stack);
  writer.Key("time");
  writer.Int64(report.time);
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

// Clears the state under the lock and then unhooks outside it, using the copied values. A repeated
// call finds the handler flag off and leaves the hooks alone.
void CrashReportService::Shutdown() {
  ServiceState& state = State();
  bool had_handler = false;
  int log_handler = 0;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    had_handler = state.handler_enabled;
    log_handler = state.log_handler;
    // The run count is deliberately absent from this reset: a later Init must get a number that no
    // earlier end hook holds.
    state.initialized = false;
    state.debug = false;
    state.handler_enabled = false;
    state.log_handler = 0;
    state.app_id.clear();
    state.path.clear();
    state.reports.clear();
  }
  if (had_handler) {
    Log::RemoveHandler(log_handler);
    // The exchange also empties the saved pointer, so the next enabling stores a fresh one.
    std::set_terminate(g_previous_terminate.exchange(nullptr));
  }
}

}  // namespace engine
