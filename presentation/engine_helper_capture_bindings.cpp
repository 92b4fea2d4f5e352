#include "presentation/engine_helper_bindings.h"

namespace Common::Utils {

void AddEngineHelperCaptureMembers(EngineHelperClass&) {}

}  // namespace Common::Utils
