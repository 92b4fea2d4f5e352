// Registers Game.GameDefine's script class (game_define_bindings.cpp).
#pragma once

#include "engine/lua/registry_fwd.h"

namespace Common::Utils { void RegisterGameDefineApi(engine::lua::Registry& registry); }
