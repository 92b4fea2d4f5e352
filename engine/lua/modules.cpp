// Registering the native modules of a client environment in package.preload.
#include "engine/lua/modules.h"

#include <string_view>

#include "engine/lua/env.h"
#include "engine/lua/rapidjson_module.h"
#include "engine/lua/socket_scripts.h"
#include "engine/lua/sproto_module.h"

extern "C" {
// Makes the native libraries and the embedded LuaSocket scripts available to require under fixed
// module names. The functions below pair a name with a C opener or Lua source and pass it to the
// LuaEnv, and RegisterNativeModules runs them in turn. The luaopen functions need C linkage so
// that their names match the symbols of the C libraries.
int luaopen_mime_core(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_lpeg(lua_State* L);
}

namespace engine::lua {

void RegisterMimeCore(LuaEnv& env) { env.RegisterModule("mime.core", &luaopen_mime_core); }

void RegisterSocketModules(LuaEnv& env) {
  env.RegisterModule("socket.core", &luaopen_socket_core);
  for (int i = 0; i < detail::kSocketScriptCount; ++i) {
    const detail::EmbeddedScript& script = detail::kSocketScripts[i];
    // The view takes its length from script.size, so the embedded bytes need no terminating zero.
    env.RegisterScriptModule(script.module,
                             std::string_view(reinterpret_cast<const char*>(script.bytes), script.size),
                             script.chunkName);
  }
}

void RegisterSprotoCore(LuaEnv& env) { env.RegisterModule("sproto.core", &OpenSprotoCore); }

void RegisterLpeg(LuaEnv& env) { env.RegisterModule("lpeg", &luaopen_lpeg); }

void RegisterRapidJson(LuaEnv& env) { env.RegisterModule("rapidjson", &OpenRapidJson); }

void RegisterNativeModules(LuaEnv& env) {
  RegisterMimeCore(env);
  RegisterSocketModules(env);
  RegisterSprotoCore(env);
  RegisterLpeg(env);
  RegisterRapidJson(env);
}

}  // namespace engine::lua
