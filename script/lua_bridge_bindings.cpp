#include "script/lua_bridge_bindings.h"

namespace Common::Utils {

void RegisterLuaBridgeApi(engine::lua::Registry&) {}

void RegisterLuaBridgeComponents() {}

}  // namespace Common::Utils
