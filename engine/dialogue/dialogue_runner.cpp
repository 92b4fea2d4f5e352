/*
 * Keeps the running trees and updates them from an engine system that lives as long as this
 * object; the system's callback holds this object's address, so the destructor must remove it.
 */
#include "engine/dialogue/dialogue_runner.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/dialogue/dialogue_tree.h"

namespace engine {

DialogueRunner& DialogueRunner::Current() { return Engine::Current().services().Get<DialogueRunner>(); }

DialogueRunner::DialogueRunner(Engine& engine) : engine_(engine) {
  system_id_ = engine_.AddSystem(FrameStage::Animation, [this] { Step(); });
}

DialogueRunner::~DialogueRunner() { engine_.RemoveSystem(system_id_); }

void DialogueRunner::Add(std::shared_ptr<DialogueTree> tree) {
  if (std::find(running_.begin(), running_.end(), tree) == running_.end()) running_.push_back(std::move(tree));
}

void DialogueRunner::Remove(const DialogueTree* tree) {
  std::erase_if(running_, [tree](const auto& t) { return t.get() == tree; });
}

void DialogueRunner::Step() {
  const float dt = engine_.time().deltaTime;
  // A copy: updates stop and start trees.
  auto trees = running_;
  // A tree stopped earlier in this loop is still in the copy, but its Update returns at once.
  for (auto& tree : trees) tree->Update(dt);
}

}  // namespace engine
