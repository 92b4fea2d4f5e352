// One 503 per matching path.
#include "app/gameclient/serve/serve_fail_once.h"

#include "app/contentc/key_glob.h"

namespace gameclient {

namespace {
// Picks the requests to fail once: globs and paths both lose their leading slashes so that they
// compare alike, and a locked set remembers the paths already taken.
std::string_view WithoutLeadingSlash(std::string_view text) {
  while (!text.empty() && text.front() == '/') text.remove_prefix(1);
  return text;
}
}  // namespace

FailOnce::FailOnce(std::vector<std::string> globs) : globs_(std::move(globs)) {
  for (std::string& glob : globs_) glob = std::string(WithoutLeadingSlash(glob));
}

bool FailOnce::Take(std::string_view path) {
  path = WithoutLeadingSlash(path);
  bool matches = false;
  for (const std::string& glob : globs_) matches = matches || contentc::MatchGlob(glob, path);
  if (!matches) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // Of two simultaneous requests for one path, only the one that inserts it gets true.
  return failed_.emplace(path).second;
}

}  // namespace gameclient
