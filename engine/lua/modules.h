// The native modules a client's environment offers to `require`, registered through package.preload.
//
//   "mime.core"   LuaSocket's MIME core (static library).
//   LuaSocket     "socket.core" (static library) and its Lua side embedded at build time:
//                 "socket", "mime", "ltn12", "socket.ftp", "socket.headers", "socket.http",
//                 "socket.mbox", "socket.smtp", "socket.tp", "socket.url".
//   "sproto.core" A placeholder, not the protocol codec: a table with _VERSION and available = false;
//                 reading any other field raises "sproto.core.<name> is not available in this build".
//   "lpeg"        LPeg (static library).
//   "rapidjson"   JSON on RapidJSON (rapidjson_module.h).
#pragma once

namespace engine::lua {

class LuaEnv;

void RegisterMimeCore(LuaEnv& env);
void RegisterSocketModules(LuaEnv& env);
void RegisterSprotoCore(LuaEnv& env);
void RegisterLpeg(LuaEnv& env);
void RegisterRapidJson(LuaEnv& env);

// All of the above, in this order: mime.core, LuaSocket, sproto.core, lpeg, rapidjson.
void RegisterNativeModules(LuaEnv& env);

}  // namespace engine::lua
