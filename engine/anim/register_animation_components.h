// The clip animation components (Animation) for object templates. Idempotent.
#pragma once

namespace engine {
void RegisterAnimationComponents();
}  // namespace engine
