#include "engine/lua/bindings/engine_bindings.h"

namespace engine::lua::bindings {

void RegisterEngineTimelineApi(Registry&) {}

}  // namespace engine::lua::bindings
