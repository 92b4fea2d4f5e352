#include "presentation/pointer_bindings.h"

namespace Common::Utils {

void RegisterPointerApi(engine::lua::Registry&) {}
void RegisterPointerComponents() {}

}  // namespace Common::Utils
