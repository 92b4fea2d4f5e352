// The collision responder's script class and component (ColliderResponse).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterColliderResponseApi(engine::lua::Registry& registry);
// The components for object templates. Idempotent.
void RegisterColliderResponseComponents();

}  // namespace Common::Utils
