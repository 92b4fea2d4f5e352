// The engine's clip animation: one system per engine (made on first use, an engine service) that
// advances every enabled Animation component in step 6 of each frame, in the order they were enabled.
#pragma once

#include <vector>

#include "engine/core/engine_services.h"
#include "engine/core/object.h"

namespace engine {

class Animation;
class Engine;

class AnimationSystem {
 public:
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;

  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // The current engine's system.
  static AnimationSystem& Current();
  // The current engine's system when it was made (none while no engine is current).
  static AnimationSystem* Find();

  void Add(Animation* animation);
  void Remove(Animation* animation);

  // Step 6 of the frame.
  void Advance();

 private:
  Engine& engine_;
  int system_id_ = 0;
  std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
