// The per-engine animation system: the enabled Animation components, advanced in frame step 6.
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  system_id_ = engine_.AddSystem(FrameStage::Animation, [this] { Advance(); });
}

AnimationSystem::~AnimationSystem() { engine_.RemoveSystem(system_id_); }

AnimationSystem& AnimationSystem::Current() { return Engine::Current().services().Get<AnimationSystem>(); }

AnimationSystem* AnimationSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().services().Find<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animation* animation) {
  if (std::find(animations_.begin(), animations_.end(), Ref<Animation>(animation)) == animations_.end()) {
    animations_.emplace_back(animation);
  }
}

void AnimationSystem::Remove(Animation* animation) {
  // Emptied in place, not erased: a receiver may disable an Animation while Advance walks the list.
  auto found = std::find(animations_.begin(), animations_.end(), Ref<Animation>(animation));
  if (found != animations_.end()) found->reset();
}

void AnimationSystem::Advance() {
  const float delta = engine_.time().deltaTime;
  // Only those enabled when the step began: ones event receivers enable wait for the next frame.
  const size_t held = animations_.size();
  for (size_t i = 0; i < held; ++i) {
    Animation* animation = animations_[i].get();
    if (animation && animation->isActiveAndEnabled()) animation->Advance(delta);
  }
  std::erase_if(animations_, [](const Ref<Animation>& ref) { return !ref; });
}

std::shared_ptr<AnimationClip> AnimationSystem::ShareClip(const std::string& key, std::shared_ptr<AnimationClip> loaded) {
  std::weak_ptr<AnimationClip>& slot = shared_clips_[key];
  if (std::shared_ptr<AnimationClip> shared = slot.lock()) return shared;
  std::erase_if(shared_clips_, [](const auto& entry) { return entry.second.expired(); });
  shared_clips_[key] = loaded;
  return loaded;
}

}  // namespace engine
