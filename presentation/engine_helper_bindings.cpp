#include "presentation/engine_helper_bindings.h"

namespace Common::Utils {

void RegisterEngineHelperApi(engine::lua::Registry&) {}

}  // namespace Common::Utils
