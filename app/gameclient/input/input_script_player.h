// Plays an input script into an engine: every event runs in step 1 of its frame (and of its later
// frames, for one that spans several).
#pragma once

#include <cstddef>
#include <vector>

#include "app/gameclient/input/input_script.h"

namespace engine {
class Engine;
}

namespace gameclient {

class InputScriptPlayer {
 public:
  // Adds an input-stage system to engine for its own lifetime; events must be sorted by frame.
  InputScriptPlayer(engine::Engine& engine, std::vector<InputEvent> events);
  ~InputScriptPlayer();
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  // Frame-stamped events that have not run yet, and "when" events still waiting for their object.
  std::size_t pending() const { return events_.size() - next_; }
  std::size_t waiting() const { return waiting_.size(); }

 private:
  // A "when" event, and the frame it runs at once its object turned active (0 while not yet).
  struct Waiting {
    InputEvent event;
    std::uint64_t due = 0;
  };
  // An event whose later frames are still to come, and the frame it began.
  struct Running {
    InputEvent event;
    std::uint64_t began = 0;
  };
  void RunFrame();
  void RunWaiting(std::uint64_t frame);
  void RunContinuing(std::uint64_t frame);
  void Begin(const InputEvent& event, std::uint64_t frame);

  engine::Engine& engine_;
  std::vector<InputEvent> events_;  // frame-stamped, sorted
  std::size_t next_ = 0;
  std::vector<Waiting> waiting_;
  std::vector<Running> running_;  // in the order they began
  int system_ = 0;
};

}  // namespace gameclient
