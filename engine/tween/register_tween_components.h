// The authored tween components (AnimationTween, PathTween) for object templates. Idempotent.
#pragma once

namespace engine {
void RegisterTweenComponents();
}  // namespace engine
