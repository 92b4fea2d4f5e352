#include "presentation/engine_helper_bindings.h"

namespace Common::Utils {

void AddEngineHelperDialogueMembers(EngineHelperClass&) {}

}  // namespace Common::Utils
