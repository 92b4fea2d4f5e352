// What a long run holds, logged every N frames, so that a soak can see growth: resident memory, the
// script state's heap, open file descriptors, live scene objects, running tasks and shared content
// operations. One log line each time:
//   "stats: frame 10000: rss 41236 KB, lua 2113 KB, 17 files, 312 objects, 4 tasks, 2 content operations"
#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

namespace gameclient {

struct RunFigures {
  std::uint64_t rss_kb = 0;
  std::uint64_t lua_kb = 0;  // 0 when no script state is open
  std::uint64_t open_files = 0;
  std::uint64_t objects = 0;
  std::uint64_t tasks = 0;
  std::uint64_t content_operations = 0;
};

// The figures of this process and `engine` now.
RunFigures MeasureRun(engine::Engine& engine);

class RunStats {
 public:
  // every: frames between lines; 0 logs none.
  explicit RunStats(int every) : every_(every) {}
  void AfterFrame(engine::Engine& engine, std::uint64_t frame) const;

 private:
  int every_;
};

}  // namespace gameclient
