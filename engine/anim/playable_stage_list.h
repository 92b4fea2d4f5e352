// The animators or directors of one engine stepped in the Animation stage (step 6), in the order they
// were enabled: one list per component type, an engine service made on first use.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// T::StepFrame() runs for every listed component still alive and enabled.
template <typename T>
class PlayableStageList {
 public:
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;

  explicit PlayableStageList(Engine& engine) : engine_(engine) {
    system_id_ = engine_.AddSystem(FrameStage::Animation, [this] { Step(); });
  }
  ~PlayableStageList() { engine_.RemoveSystem(system_id_); }
  PlayableStageList(const PlayableStageList&) = delete;
  PlayableStageList& operator=(const PlayableStageList&) = delete;

  // Components put themselves in while enabled and take themselves out when disabled; taking out
  // is quiet once the engine (or its list) is gone.
  static void Add(T& component) { Engine::Current().services().template Get<PlayableStageList>().Insert(component); }
  static void Remove(T& component) {
    if (!Engine::HasCurrent()) return;
    if (auto* list = Engine::Current().services().template Find<PlayableStageList>()) list->Erase(component);
  }

 private:
  void Insert(T& component) {
    if (std::find(members_.begin(), members_.end(), &component) == members_.end()) members_.push_back(&component);
  }
  void Erase(T& component) { std::erase(members_, &component); }

  void Step() {
    // A step may enable, disable or destroy others: walk a copy. Components are freed only at the
    // end of the frame, so a pointer taken out meanwhile is still safe to ask.
    const std::vector<T*> members = members_;
    for (T* member : members) {
      if (member->IsAlive() && member->isActiveAndEnabled() &&
          std::find(members_.begin(), members_.end(), member) != members_.end()) {
        member->StepFrame();
      }
    }
  }

  Engine& engine_;
  int system_id_ = 0;
  std::vector<T*> members_;
};

}  // namespace engine
