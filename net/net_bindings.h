// Registers the network's script classes: Common.Utils.HTTPManager and engine.WebRequest (net_bindings.cpp).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterNetApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
