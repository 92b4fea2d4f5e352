// Where the running host -> Lua call stands against its environment's ScriptLimits, and the hooks
// that enforce them: Lua's allocator for the heap cap, an instruction-count hook for the budget.
//
// Choice: a call that passes a limit "trips". From then on the count hook runs at every Lua
// instruction and raises the limit's message each time, so a script's pcall (or xpcall, or a
// coroutine) that catches it only reaches its next instruction and fails again; the trip is
// cleared when the outermost call returns to the host, which sees one LuaError with the message.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "engine/lua/lua_api.h"
#include "engine/lua/script_limits.h"

namespace engine::lua::detail {

struct EnvCore;

struct LimitState {
  ScriptLimits limits{0, 0};  // none until the environment installs its own
  std::size_t heapBytes = 0;
  // True while Lua code (or a C library function it called) runs innermost inside a host -> Lua
  // call: a refused allocation may then raise Lua's memory error, since no C++ frame lies between
  // it and the pcall that catches it. Host bodies and the host's own stack work set it false.
  bool mayRaise = false;
  // The clock of the running call starts at its first count tick, not at the call itself: an
  // ordinary call that runs fewer than kCountInterval instructions never reads it (reading the
  // clock on every call cost more than the rest of the budget's work together).
  bool clockStarted = false;
  std::chrono::steady_clock::time_point callStart;
  std::string tripped;  // the running call passed a limit: the message it ends with
  std::size_t refusedSize = 0;  // the request refused once so that Lua collects and asks again
};

// Instructions between two looks at the clock: rare enough to cost nothing measurable per call
// (see bench/script_host_bench.cpp), often enough that a tight loop is stopped within microseconds
// of its budget.
inline constexpr int kCountInterval = 10000;

// lua_Alloc with the environment's EnvCore as ud: counts the heap and refuses growth past the cap.
void* LimitedAllocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize);
// Installs the count hook on the environment's main thread when any limit is set (coroutines
// made later take it from the thread that makes them).
void InstallLimitHook(lua_State* L, const LimitState& state);

// The outermost call's clock is to start at its first count tick; when it ends, a trip is cleared.
inline void BeginOutermostCall(LimitState& state) { state.clockStarted = false; }
void ClearTrip(lua_State* L, LimitState& state);

}  // namespace engine::lua::detail
