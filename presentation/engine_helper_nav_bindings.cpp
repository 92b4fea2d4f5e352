#include "presentation/engine_helper_bindings.h"

namespace Common::Utils {

void AddEngineHelperNavMembers(EngineHelperClass&) {}

}  // namespace Common::Utils
