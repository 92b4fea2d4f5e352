// Registers the device layer's script classes: Game.Plat.DeviceInfo, DeviceUtil, DeviceBase (platform_bindings.cpp).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterPlatformApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
