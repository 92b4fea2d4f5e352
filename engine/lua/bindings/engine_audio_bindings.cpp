#include "engine/lua/bindings/engine_bindings.h"

namespace engine::lua::bindings {

void RegisterEngineAudioApi(Registry&) {}

}  // namespace engine::lua::bindings
