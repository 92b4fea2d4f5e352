// The engine's clip animation: one system per engine (made on first use, an engine service) that
// advances every enabled Animation component in step 6 of each frame, in the order they were enabled,
// and keeps the clips loaded by content key shared between them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/stepped_components.h"

namespace engine {

class Animation;
class AnimationClip;

class AnimationSystem : public SteppedComponents<AnimationSystem, Animation> {
 public:
  explicit AnimationSystem(Engine& engine) : SteppedComponents(engine, FrameStage::Animation) {}

  // The one clip every Animation of this engine uses for a content key: the clip already shared
  // under key while any Animation still holds it, else `loaded`, which becomes the shared one. So
  // events added to a loaded clip reach every object playing it.
  std::shared_ptr<AnimationClip> ShareClip(const std::string& key, std::shared_ptr<AnimationClip> loaded);

 private:
  std::map<std::string, std::weak_ptr<AnimationClip>> shared_clips_;
};

}  // namespace engine
