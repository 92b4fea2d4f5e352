// Registers the device layer's script classes: Game.Plat.DeviceInfo, DeviceUtil, DeviceBase (platform_bindings.cpp).
#pragma once

#include "engine/lua/registry_fwd.h"

namespace Common::Utils { void RegisterPlatformApi(engine::lua::Registry& registry); }
