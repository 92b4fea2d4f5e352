#include "engine/lua/bindings/engine_bindings.h"

namespace engine::lua::bindings {

void RegisterEngineAnimationApi(Registry&) {}

}  // namespace engine::lua::bindings
