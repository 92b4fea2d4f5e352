// The per-engine animation system: the enabled Animation components, advanced in frame step 6.
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"

namespace engine {

std::shared_ptr<AnimationClip> AnimationSystem::ShareClip(const std::string& key, std::shared_ptr<AnimationClip> loaded) {
  std::weak_ptr<AnimationClip>& slot = shared_clips_[key];
  if (std::shared_ptr<AnimationClip> shared = slot.lock()) return shared;
  std::erase_if(shared_clips_, [](const auto& entry) { return entry.second.expired(); });
  shared_clips_[key] = loaded;
  return loaded;
}

}  // namespace engine
