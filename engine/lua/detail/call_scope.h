// One protected call from the host into Lua: message handler, call depth, stack restored on exit.
#pragma once

#include "engine/lua/detail/env_core.h"
#include "engine/lua/error.h"

namespace engine::lua::detail {

// Lua's message handler for every host -> Lua call: turns the error value into a table
// {message, traceback}, the traceback taken where the error was raised.
int MessageHandler(lua_State* L);
// The LuaError for a failed lua_pcall whose error value is on top of the stack.
LuaError ErrorFromTop(lua_State* L);
// "empty Lua reference" without a core, "the Lua environment is disposed" with a closed one.
[[noreturn]] void ThrowDisposed(const EnvCore* core);

// Usage:
//   CallScope call(core, nargs);
//   call.Push<F>(function); call.Push<A>(arg)...;   (or push and call.Pushed() for each value)
//   call.Call(nargs, nresults);
//   read results at call.result(i), i from 0;
// The destructor pops what the scope pushed, whatever happened in between.
//
// The message handler normally sits at index 1 of the main thread (LuaEnv puts it there and the
// stack stays balanced above it); wherever index 1 of the running frame holds something else, the
// scope pushes the handler itself.
class CallScope {
 public:
  // Lua keeps LUA_MINSTACK free slots for every C frame and for the base of the main thread, and the
  // bridge leaves the stack balanced, so small calls need no stack check.
  static constexpr int kUncheckedSlots = LUA_MINSTACK / 2 - 4;

  CallScope(EnvCore* core, int slots) : core_(core) {
    if (core == nullptr || core->L == nullptr || core->closePending) ThrowDisposed(core);
    L_ = core->L;
    if (slots > kUncheckedSlots && !lua_checkstack(L_, slots + 4)) throw LuaError("Lua stack overflow");
    if (lua_tocfunction(L_, 1) != &MessageHandler) {
      lua_pushcfunction(L_, &MessageHandler);
      handler_ = 1;
      pushed_ = 1;
    }
    if (core->depth++ == 0) {
      if (!core->nestedTraceback.empty()) [[unlikely]] {
        core->nestedMessage.clear();
        core->nestedTraceback.clear();
      }
      BeginOutermostCall(core->limits);
    }
  }
  ~CallScope() {
    if (pushed_ > 0) lua_pop(L_, pushed_);
    if (--core_->depth == 0) {
      if (!core_->limits.tripped.empty()) [[unlikely]] ClearTrip(L_, core_->limits);
      if (core_->closePending) {
        auto keep = std::move(core_->keepAlive);
        core_->Close();
      }
    }
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

  lua_State* L() const { return L_; }
  // Counts values the caller pushed for the call (the function and its arguments).
  void Pushed(int count = 1) { pushed_ += count; }

  // Calls the function below the nargs arguments on top; throws LuaError when it fails.
  void Call(int nargs, int nresults) {
    const int errfunc = handler_ ? -(nargs + 2) : 1;
    int before = 0;
    if (nresults == LUA_MULTRET) before = lua_gettop(L_) - nargs - 1;
    const bool mayRaise = core_->limits.mayRaise;
    core_->limits.mayRaise = true;
    const int status = lua_pcall(L_, nargs, nresults, errfunc);
    core_->limits.mayRaise = mayRaise;
    pushed_ -= nargs + 1;
    if (status != LUA_OK) {
      pushed_ += 1;
      // A refused allocation comes back as Lua's bare memory error: the trip says which limit.
      if (status == LUA_ERRMEM && !core_->limits.tripped.empty()) throw LuaError(core_->limits.tripped);
      throw ErrorFromTop(L_);
    }
    results_ = nresults == LUA_MULTRET ? lua_gettop(L_) - before : nresults;
    pushed_ += results_;
  }
  int resultCount() const { return results_; }
  // Stack index of result i (0-based) after Call.
  int result(int i) const { return i - results_; }

 private:
  EnvCore* core_;
  lua_State* L_;
  int handler_ = 0;
  int pushed_ = 0;
  int results_ = 0;
};

}  // namespace engine::lua::detail
