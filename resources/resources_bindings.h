// Registers the resource manager's script classes: Common.Utils.ResManager (resources_bindings.cpp).
#pragma once

#include "engine/lua/registry_fwd.h"

namespace Common::Utils { void RegisterResourcesApi(engine::lua::Registry& registry); }
