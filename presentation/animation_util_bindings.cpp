#include "presentation/animation_util_bindings.h"

#include "audio/audio_bindings.h"

namespace Common::Utils {

void RegisterAnimationUtilApi(engine::lua::Registry&) {}
void RegisterAnimationUtilComponents() {}

}  // namespace Common::Utils
