#include "engine/lua/engine_random.h"

#include <climits>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/lua/lua_api.h"

namespace engine::lua {

namespace {

// The current engine's source; a Lua state used without an engine (a tool's script) gets one of its
// own for the process.
Random& Source() {
  if (Engine::HasCurrent()) return Engine::Current().random();
  static Random without_engine;
  return without_engine;
}

// math.random(): a float in [0, 1); math.random(m): an integer in [1, m]; math.random(m, n): an
// integer in [m, n]. Bounds must fit a 32-bit integer.
int RandomDraw(lua_State* L) {
  Random& source = Source();
  lua_Integer low = 1;
  lua_Integer up = 0;
  switch (lua_gettop(L)) {
    case 0:
      lua_pushnumber(L, static_cast<lua_Number>(source.value()));
      return 1;
    case 1:
      up = luaL_checkinteger(L, 1);
      break;
    case 2:
      low = luaL_checkinteger(L, 1);
      up = luaL_checkinteger(L, 2);
      break;
    default:
      return luaL_error(L, "wrong number of arguments");
  }
  luaL_argcheck(L, low <= up, lua_gettop(L), "interval is empty");
  luaL_argcheck(L, low >= INT_MIN && up < INT_MAX, lua_gettop(L), "interval is too large");
  lua_pushinteger(L, source.Range(static_cast<int>(low), static_cast<int>(up) + 1));
  return 1;
}

int RandomSeed(lua_State* L) {
  const lua_Number number = luaL_checknumber(L, 1);
  lua_Integer seed = 0;
  if (lua_isinteger(L, 1)) {
    seed = lua_tointeger(L, 1);
  } else if (std::isfinite(number) && std::fabs(number) < 9.0e18) {
    seed = static_cast<lua_Integer>(number);  // os.time() * 1000 and the like: the integer part
  }
  Source().InitState(static_cast<int>(seed));
  return 0;
}

}  // namespace

void InstallEngineRandom(lua_State* L) {
  lua_getglobal(L, "math");
  if (lua_istable(L, -1)) {
    lua_pushcfunction(L, &RandomDraw);
    lua_setfield(L, -2, "random");
    lua_pushcfunction(L, &RandomSeed);
    lua_setfield(L, -2, "randomseed");
  }
  lua_pop(L, 1);
}

}  // namespace engine::lua
