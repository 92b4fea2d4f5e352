// Script classes of the engine's particle systems, lights and gradients.
#include "engine/lua/bindings/engine_bindings.h"

namespace engine::lua::bindings {

void RegisterEngineFxApi(Registry&) {}

}  // namespace engine::lua::bindings
