#include "presentation/engine_helper_bindings.h"

namespace Common::Utils {

void AddEngineHelperObjectsMembers(EngineHelperClass&) {}

}  // namespace Common::Utils
