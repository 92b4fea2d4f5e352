// The per-engine tween system: adding, advancing, and killing by target.
#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
  system_id_ = engine_.AddSystem(FrameStage::Animation, [this] { Advance(); });
}

TweenSystem::~TweenSystem() { engine_.RemoveSystem(system_id_); }

TweenSystem& TweenSystem::Current() { return Engine::Current().services().Get<TweenSystem>(); }

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
  if (!tween || tween->nested_) return;
  tween->added_in_frame_ = engine_.time().frameCount;
  tweens_.push_back(std::move(tween));
}

int TweenSystem::Kill(const Object& target, bool complete) {
  int killed = 0;
  // By index: a callback run by a kill may add tweens.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& tween = *tweens_[i];
    if (tween.IsActive() && !tween.nested_ && tween.HasTarget(target)) {
      tween.Kill(complete);
      ++killed;
    }
  }
  return killed;
}

int TweenSystem::KillAll(bool complete) {
  int killed = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& tween = *tweens_[i];
    if (tween.IsActive() && !tween.nested_) {
      tween.Kill(complete);
      ++killed;
    }
  }
  return killed;
}

bool TweenSystem::IsTweening(const Object& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&target](const std::shared_ptr<Tween>& tween) {
    return tween->IsActive() && !tween->nested_ && tween->HasTarget(target);
  });
}

std::size_t TweenSystem::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) {
    return t->IsActive() && !t->nested_;
  }));
}

void TweenSystem::Advance() {
  const FrameTime& time = engine_.time();
  // Only the tweens held when the step began: ones added by callbacks wait for the next frame, and
  // the list is only shortened after the loop, so every index stays valid while callbacks run.
  const size_t held = tweens_.size();
  bool any_gone = false;  // killed or moved into a sequence, before or during this step
  for (size_t i = 0; i < held; ++i) {
    Tween& tween = *tweens_[i];
    if (tween.killed_ || tween.nested_) {
      any_gone = true;
      continue;
    }
    if (tween.added_in_frame_ >= time.frameCount) continue;
    tween.Advance(tween.unscaled_time_ ? time.unscaledDeltaTime : time.deltaTime);
    any_gone = any_gone || tween.killed_ || tween.nested_;
  }
  if (any_gone) {
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& tween) { return !tween->IsActive() || tween->nested_; });
  }
}

}  // namespace engine
