#include "presentation/engine_helper_bindings.h"

namespace Common::Utils {

void AddEngineHelperRenderMembers(EngineHelperClass&) {}

}  // namespace Common::Utils
