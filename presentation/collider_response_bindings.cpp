#include "presentation/collider_response_bindings.h"

namespace Common::Utils {

void RegisterColliderResponseApi(engine::lua::Registry&) {}

void RegisterColliderResponseComponents() {}

}  // namespace Common::Utils
