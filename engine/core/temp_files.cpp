// Temporary file names beside a target, and the sweep of abandoned ones.
#include "engine/core/temp_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {
constexpr std::string_view kSuffix = ".tmp";

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The writer's process id in a temporary file name ("<target name>.<pid>-<counter>.tmp"), or 0 when
// `name` is no such name.
pid_t WriterOf(std::string_view name) {
  if (!name.ends_with(kSuffix)) return 0;
  const std::string_view stem = name.substr(0, name.size() - kSuffix.size());
  const std::size_t dot = stem.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return 0;
  const std::string_view middle = stem.substr(dot + 1);
  const std::size_t dash = middle.find('-');
  if (dash == std::string_view::npos || !AllDigits(middle.substr(0, dash)) || !AllDigits(middle.substr(dash + 1)) ||
      dash > 9) {
    return 0;
  }
  return static_cast<pid_t>(std::stol(std::string(middle.substr(0, dash))));
}
}  // namespace

std::filesystem::path TempPathBeside(const std::filesystem::path& target) {
  static std::atomic<unsigned long long> counter{0};
  std::filesystem::path temp = target;
  temp += "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + std::string(kSuffix);
  return temp;
}

namespace {
// The folders swept by this process, by absolute path: each is swept once.
class SweptFolders {
 public:
  // True the first time `folder` is claimed; the caller then sweeps it.
  bool Claim(const std::string& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    return folders_.insert(folder).second;
  }
  void Release(const std::string& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_.erase(folder);
  }

 private:
  std::mutex mutex_;
  std::unordered_set<std::string> folders_;
};

SweptFolders& Swept() {
  static SweptFolders* swept = new SweptFolders;  // never destroyed: writes may run during exit
  return *swept;
}

// The abandoned temporary files in `folder`; false when it could not be read.
bool FindAbandoned(const std::filesystem::path& folder, std::vector<std::filesystem::path>& abandoned) {
  std::error_code ec;
  auto it = std::filesystem::directory_iterator(folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const pid_t writer = WriterOf(it->path().filename().string());
    // kill(pid, 0) asks whether the process exists; EPERM means it does (another user's).
    if (writer > 0 && writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH) abandoned.push_back(it->path());
  }
  return !ec;
}
}  // namespace

void RemoveAbandonedTempFiles(const std::filesystem::path& target) noexcept {
  std::string key;
  try {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) return;
    if (!absolute.has_filename()) absolute = absolute.parent_path();  // "a/." normalises to "a/"
    key = absolute.string();
    if (!Swept().Claim(key)) return;
    std::vector<std::filesystem::path> abandoned;
    if (!FindAbandoned(folder, abandoned)) {
      Swept().Release(key);  // no folder yet, or unreadable: the next write looks again
      return;
    }
    for (const std::filesystem::path& file : abandoned) std::filesystem::remove(file, ec);
  } catch (...) {
    // Best effort (a name that cannot be converted, memory): the next write looks again.
    if (!key.empty()) Swept().Release(key);
  }
}

}  // namespace engine
