// The animator and timeline components (Animator, PlayableDirector) for object templates. Idempotent.
#pragma once

namespace engine {
void RegisterTimelineComponents();
}  // namespace engine
