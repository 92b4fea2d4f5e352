#include "presentation/mask_graphics_bindings.h"

namespace Common::Utils {

void RegisterMaskGraphicsApi(engine::lua::Registry&) {}

void RegisterMaskGraphicsComponents() {}

}  // namespace Common::Utils
