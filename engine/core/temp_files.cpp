// Temporary file names beside a target, and the sweep of abandoned ones.
#include "engine/core/temp_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>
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

// The writer's process id in a temporary file name of `prefix` ("<target name>."), or 0 when `name`
// is no such name.
pid_t WriterOf(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) || !name.ends_with(kSuffix)) return 0;
  const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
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

void RemoveAbandonedTempFiles(const std::filesystem::path& target) noexcept {
  try {
    const std::string prefix = target.filename().string() + ".";
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::vector<std::filesystem::path> abandoned;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
      const pid_t writer = WriterOf(it->path().filename().string(), prefix);
      // kill(pid, 0) asks whether the process exists; EPERM means it does (another user's).
      if (writer > 0 && writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH) abandoned.push_back(it->path());
    }
    for (const std::filesystem::path& file : abandoned) std::filesystem::remove(file, ec);
  } catch (...) {
    // Best effort (a name that cannot be converted, memory): the sweep is tried again at the next write.
  }
}

}  // namespace engine
