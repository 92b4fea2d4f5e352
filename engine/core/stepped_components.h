// The per-engine list of one kind of component that a frame stage advances: an engine service (made on
// first use) holding the enabled components in the order they joined. Members join and leave while the
// list is walked (a leaver's place is emptied, not erased), and only those present and enabled when
// the walk began advance: one enabled during it waits for the next frame.
//
//   class ParticleFrameSystem : public SteppedComponents<ParticleFrameSystem, ParticleSystem> { ... };
//
// T needs `void Advance(float scaledDelta)` and isActiveAndEnabled().
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/engine_services.h"
#include "engine/core/object.h"

namespace engine {

template <typename Self, typename T>
class SteppedComponents {
 public:
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;

  SteppedComponents(Engine& engine, FrameStage stage) : engine_(engine) {
    system_id_ = engine_.AddSystem(stage, [this] { Advance(); });
  }
  ~SteppedComponents() { engine_.RemoveSystem(system_id_); }
  SteppedComponents(const SteppedComponents&) = delete;
  SteppedComponents& operator=(const SteppedComponents&) = delete;

  // The current engine's system, made when needed; Find gives nullptr when it was not made (or no
  // engine is current).
  static Self& Current() { return Engine::Current().services().template Get<Self>(); }
  static Self* Find() { return Engine::HasCurrent() ? Engine::Current().services().template Find<Self>() : nullptr; }

  void Add(T* member) {
    if (std::find(members_.begin(), members_.end(), Ref<T>(member)) == members_.end()) members_.emplace_back(member);
  }
  void Remove(T* member) {
    auto found = std::find(members_.begin(), members_.end(), Ref<T>(member));
    if (found != members_.end()) found->reset();
  }

 private:
  void Advance() {
    const float delta = engine_.time().deltaTime;
    const std::size_t held = members_.size();
    for (std::size_t i = 0; i < held; ++i) {
      T* member = members_[i].get();
      if (member && member->isActiveAndEnabled()) member->Advance(delta);
    }
    std::erase_if(members_, [](const Ref<T>& ref) { return !ref; });
  }

  Engine& engine_;
  int system_id_ = 0;
  std::vector<Ref<T>> members_;
};

}  // namespace engine
