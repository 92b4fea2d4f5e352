// Registers LocalizationManager's script class (localization_bindings.cpp).
#pragma once

#include "engine/lua/registry_fwd.h"

namespace Common::Utils { void RegisterLocalizationApi(engine::lua::Registry& registry); }
