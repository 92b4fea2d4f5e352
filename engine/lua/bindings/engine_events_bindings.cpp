#include "engine/lua/bindings/engine_bindings.h"

namespace engine::lua::bindings {

void RegisterEngineEventsApi(Registry&) {}

}  // namespace engine::lua::bindings
