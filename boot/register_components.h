// Registers the framework's component types with the engine's component registry.
#pragma once

namespace Game {

// Engine and framework components, so object templates and scenes can name them. Idempotent.
void RegisterFrameworkComponents();

}  // namespace Game
