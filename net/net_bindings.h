// Registers the network's script classes: Common.Utils.HTTPManager and engine.WebRequest (net_bindings.cpp).
#pragma once

#include "engine/lua/registry_fwd.h"

namespace Common::Utils { void RegisterNetApi(engine::lua::Registry& registry); }
