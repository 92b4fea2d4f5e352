// Registers the path-finding components (AstarPath, Seeker, SimpleSmoothModifier, AIPath) for object
// templates. Idempotent.
#pragma once

namespace engine {

void RegisterNavComponents();

}  // namespace engine
