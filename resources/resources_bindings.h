// Registers the resource manager's script classes: Common.Utils.ResManager (resources_bindings.cpp).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterResourcesApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
