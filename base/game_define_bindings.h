// Registers Game.GameDefine's script class (game_define_bindings.cpp).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterGameDefineApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
