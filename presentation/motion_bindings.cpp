#include "presentation/motion_bindings.h"

#include "base/script_events.h"

namespace Common::Utils {

void RegisterMotionApi(engine::lua::Registry&) {}

}  // namespace Common::Utils
