// Registers Common.Utils.MaterialUtil's script class (material_util_bindings.cpp).
#pragma once

#include "engine/lua/registry_fwd.h"

namespace Common::Utils { void RegisterMaterialUtilApi(engine::lua::Registry& registry); }
