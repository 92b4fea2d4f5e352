// Host functions called from Lua: C++ exceptions become Lua errors after every C++ frame has ended.
//
// Lua (a C build) raises errors with longjmp. A trampoline therefore runs its C++ body inside
// CatchAll, which stores the message of any exception in the environment and returns -1; only when
// the body's frames (and their destructors) are gone does Guarded push the message and call
// lua_error, from a frame that holds nothing but plain values. Bodies never call Lua functions that
// raise (luaL_check*, luaL_error, lua_error): argument checks throw C++ exceptions instead.
#pragma once

#include <exception>

#include "engine/lua/detail/env_core.h"
#include "engine/lua/error.h"
#include "engine/lua/lua_api.h"

namespace engine::lua::detail {

void NoteError(lua_State* L, const char* message) noexcept;
void NoteLuaError(lua_State* L, const LuaError& error) noexcept;
// Pushes the noted message and raises it; does not return.
int RaiseNoted(lua_State* L);

// While the body runs, Lua allocations must not fail (LimitState::mayRaise): its C++ frames are on
// the stack.
template <typename Body>
int CatchAll(lua_State* L, Body& body) noexcept {
  bool& mayRaise = CoreOf(L).limits.mayRaise;
  const bool outer = mayRaise;
  mayRaise = false;
  int results = -1;
  try {
    results = body();
  } catch (const LuaError& e) {
    NoteLuaError(L, e);
  } catch (const std::exception& e) {
    NoteError(L, e.what());
  } catch (...) {
    NoteError(L, "unknown C++ exception");
  }
  mayRaise = outer;
  return results;
}

// Runs body (returning the number of results it pushed) and turns an exception into a Lua error.
template <typename Body>
int Guarded(lua_State* L, Body&& body) {
  const int results = CatchAll(L, body);
  return results >= 0 ? results : RaiseNoted(L);
}

}  // namespace engine::lua::detail
