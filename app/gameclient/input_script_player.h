// Plays an input script into an engine: every event runs in step 1 of its frame.
#pragma once

#include <cstddef>
#include <vector>

#include "app/gameclient/input_script.h"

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

  // Events whose frame has not come yet.
  std::size_t pending() const { return events_.size() - next_; }

 private:
  void RunFrame();

  engine::Engine& engine_;
  std::vector<InputEvent> events_;
  std::size_t next_ = 0;
  int system_ = 0;
};

}  // namespace gameclient
