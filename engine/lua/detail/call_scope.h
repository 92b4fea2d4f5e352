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

// Usage: CallScope call(core, nargs); push function and nargs arguments; call.Call(nargs, nresults);
// read the results from call.firstResult(); the destructor drops everything the scope pushed.
class CallScope {
 public:
  CallScope(EnvCore* core, int slots) : core_(core) {
    if (core == nullptr || core->L == nullptr || core->closePending) ThrowDisposed(core);
    L_ = core->L;
    if (!lua_checkstack(L_, slots + 4)) throw LuaError("Lua stack overflow");
    base_ = lua_gettop(L_) + 1;
    lua_pushcfunction(L_, &MessageHandler);
    if (core->depth++ == 0) {
      core->nestedMessage.clear();
      core->nestedTraceback.clear();
    }
  }
  ~CallScope() {
    lua_settop(L_, base_ - 1);
    if (--core_->depth == 0 && core_->closePending) {
      auto keep = std::move(core_->keepAlive);
      core_->Close();
    }
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

  lua_State* L() const { return L_; }
  int firstResult() const { return base_ + 1; }
  // Results found after Call with nresults == LUA_MULTRET.
  int resultCount() const { return lua_gettop(L_) - base_; }

  void Call(int nargs, int nresults) {
    if (lua_pcall(L_, nargs, nresults, base_) != LUA_OK) throw ErrorFromTop(L_);
  }

 private:
  EnvCore* core_;
  lua_State* L_;
  int base_;
};

}  // namespace engine::lua::detail
