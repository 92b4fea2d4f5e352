// The engine's clip animation: one system per engine (made on first use, an engine service) that
// advances every enabled Animation component in step 6 of each frame, in the order they were enabled,
// and keeps the clips loaded by content key shared between them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_services.h"
#include "engine/core/object.h"

namespace engine {

class Animation;
class AnimationClip;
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

  // The one clip every Animation of this engine uses for a content key: the clip already shared
  // under key while any Animation still holds it, else `loaded`, which becomes the shared one. So
  // events added to a loaded clip reach every object playing it.
  std::shared_ptr<AnimationClip> ShareClip(const std::string& key, std::shared_ptr<AnimationClip> loaded);

 private:
  Engine& engine_;
  int system_id_ = 0;
  std::vector<Ref<Animation>> animations_;
  std::map<std::string, std::weak_ptr<AnimationClip>> shared_clips_;
};

}  // namespace engine
