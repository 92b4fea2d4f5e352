// The particle system and light components for object templates. Idempotent.
#pragma once

namespace engine {
void RegisterFxComponents();
}  // namespace engine
