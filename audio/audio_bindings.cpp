#include "audio/audio_bindings.h"

#include "base/u_global_singleton.h"
#include "engine/lua/registry.h"
#include "resources/res_manager.h"

namespace Common::Utils {

void RegisterAudioApi(engine::lua::Registry&) {}

}  // namespace Common::Utils
