// The script bridge components (Framework.Lua.LuaBridge, LuaKeyValue, LuaMonoReflection).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterLuaBridgeApi(engine::lua::Registry& registry);
// The components for object templates. Idempotent.
void RegisterLuaBridgeComponents();

}  // namespace Common::Utils
