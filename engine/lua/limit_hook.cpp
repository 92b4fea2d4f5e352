// Enforcing ScriptLimits: the counting allocator, the instruction-count hook and the trip they share.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/lua/detail/env_core.h"
#include "engine/lua/detail/limits.h"

namespace engine::lua::detail {

namespace {

// What a tripped call may still allocate past the cap while it unwinds: the limit's message, the
// traceback the message handler builds, the frames of error handling.
constexpr std::size_t kUnwindHeadroom = std::size_t{4} << 20;

std::string BudgetMessage(double seconds) {
  std::ostringstream text;
  text << "Lua call budget of " << seconds << " s exceeded";
  return text.str();
}

std::string MemoryMessage(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  if (bytes % kMiB == 0) return "Lua memory limit of " + std::to_string(bytes / kMiB) + " MiB reached";
  return "Lua memory limit of " + std::to_string(bytes) + " bytes reached";
}

void CountHook(lua_State* L, lua_Debug*);

// Every instruction of the thread raises the trip again until the outermost call has returned.
void HookEveryInstruction(lua_State* L) { lua_sethook(L, &CountHook, LUA_MASKCOUNT, 1); }

void CountHook(lua_State* L, lua_Debug*) {
  EnvCore& core = CoreOf(L);
  LimitState& state = core.limits;
  if (state.tripped.empty()) {
    // A coroutine still hooked at every instruction from an earlier trip goes back to the interval.
    if (lua_gethookcount(L) != kCountInterval) lua_sethook(L, &CountHook, LUA_MASKCOUNT, kCountInterval);
    const double budget = state.limits.callBudgetSeconds;
    if (core.depth == 0 || budget <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (!state.clockStarted) {
      state.clockStarted = true;
      state.callStart = now;
      return;
    }
    const std::chrono::duration<double> elapsed = now - state.callStart;
    if (elapsed.count() < budget) return;
    state.tripped = BudgetMessage(budget);
  }
  HookEveryInstruction(L);
  luaL_where(L, 0);  // the running script's position, as Lua's own errors have it
  lua_pushlstring(L, state.tripped.data(), state.tripped.size());
  lua_concat(L, 2);
  lua_error(L);
}

}  // namespace

void* LimitedAllocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
  EnvCore& core = *static_cast<EnvCore*>(ud);
  LimitState& state = core.limits;
  const std::size_t held = block != nullptr ? oldSize : 0;  // without a block oldSize names a type
  if (newSize == 0) {
    std::free(block);
    state.heapBytes -= held;
    return nullptr;
  }
  const std::size_t cap = state.limits.memoryLimitBytes;
  const std::size_t after = state.heapBytes - held + newSize;
  // Only where Lua frames alone lie above the pcall may an allocation fail (a raised memory error
  // would longjmp across host code's C++ frames); host code gets its block and the next Lua
  // allocation decides.
  if (cap > 0 && newSize > held && after > cap && state.mayRaise) {
    if (state.tripped.empty()) {
      // The first refusal makes Lua collect in full and ask again: garbage is no reason to trip.
      if (state.refusedSize != newSize) {
        state.refusedSize = newSize;
        return nullptr;
      }
      state.tripped = MemoryMessage(cap);
      if (core.L != nullptr) HookEveryInstruction(core.L);
    }
    // Within the headroom the block is given and the hook ends the call at the next instruction,
    // raising the limit's message with a traceback; a request past it is refused outright.
    if (after > cap + kUnwindHeadroom) return nullptr;
  }
  state.refusedSize = 0;
  void* grown = std::realloc(block, newSize);
  if (grown == nullptr) {
    if (state.mayRaise) return nullptr;
    // Host code calls into the Lua API from C++ frames, which a raised memory error would longjmp
    // across: with the machine itself out of memory there, the process ends.
    std::fputs("Lua: out of memory\n", stderr);
    std::abort();
  }
  state.heapBytes = after;
  return grown;
}

void InstallLimitHook(lua_State* L, const LimitState& state) {
  if (state.limits.any()) lua_sethook(L, &CountHook, LUA_MASKCOUNT, kCountInterval);
}

void ClearTrip(lua_State* L, LimitState& state) {
  state.tripped.clear();
  lua_sethook(L, &CountHook, LUA_MASKCOUNT, kCountInterval);
}

}  // namespace engine::lua::detail
