// DialogueRunner: the current engine's running dialogue trees, advanced once a frame in the
// Animation stage (step 6 of Engine::Step, with the tweens) by the scaled delta time, so the tasks
// of a tree count game time and hold while the time scale is 0. A running tree is kept alive here
// until it stops.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_services.h"

namespace engine {

class DialogueTree;
class Engine;

class DialogueRunner {
 public:
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;
  static DialogueRunner& Current();

  explicit DialogueRunner(Engine& engine);
  ~DialogueRunner();
  DialogueRunner(const DialogueRunner&) = delete;
  DialogueRunner& operator=(const DialogueRunner&) = delete;

  void Add(std::shared_ptr<DialogueTree> tree);
  void Remove(const DialogueTree* tree);
  const std::vector<std::shared_ptr<DialogueTree>>& running() const { return running_; }

 private:
  void Step();

  Engine& engine_;
  int system_id_ = 0;
  std::vector<std::shared_ptr<DialogueTree>> running_;
};

}  // namespace engine
