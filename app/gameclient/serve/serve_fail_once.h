// The --fail-once test aid: the first GET of each path matching a glob is answered 503.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gameclient {

// Globs are matched against the request path without its leading "/": "*" within one segment,
// "**" as a whole segment any number of segments, "?" one character. Thread-safe.
class FailOnce {
 public:
  explicit FailOnce(std::vector<std::string> globs);

  // True exactly once for each distinct path that matches a glob: the first time it is asked.
  bool Take(std::string_view path);

 private:
  std::vector<std::string> globs_;
  std::mutex mutex_;
  std::set<std::string, std::less<>> failed_;
};

}  // namespace gameclient
