#include "presentation/effects_bindings.h"

namespace Common::Utils {

void RegisterEffectsApi(engine::lua::Registry&) {}

void RegisterEffectsComponents() {}

}  // namespace Common::Utils
