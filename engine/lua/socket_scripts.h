// LuaSocket's Lua-side modules, embedded into the engine at build time (cmake/EngineLua.cmake
// generates their data from the files lua-socket installs).
#pragma once

#include <cstddef>

namespace engine::lua::detail {

struct EmbeddedScript {
  const char* module;     // "socket.http"
  const char* chunkName;  // "@socket/http.lua"
  const unsigned char* bytes;
  size_t size;
};

extern const EmbeddedScript kSocketScripts[];
extern const int kSocketScriptCount;

}  // namespace engine::lua::detail
