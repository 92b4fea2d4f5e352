// Script functions called from the host: the general shape, identity and conversion helpers.
#include "engine/lua/function.h"

namespace engine::lua {

namespace detail {

// Turns a stack slot into a LuaFunction, calls one with an argument list sized at run time,
// compares two, and builds the type text of a callback. FunctionAt makes the references that
// Invoke later pushes back from the registry.
void ThrowBadResult(const ConversionError& error) {
  throw LuaError(std::string("bad result from Lua function (") + error.what() + ")");
}

void ThrowEmptyFunction() { throw LuaError("attempt to call an empty Lua function reference"); }

LuaFunction FunctionAt(lua_State* L, int idx) {
  const int type = lua_type(L, idx);
  // LUA_TNONE (-1) and LUA_TNIL (0) both pass this test, so a missing argument reads as an empty
  // function.
  if (type <= LUA_TNIL) return {};
  if (type != LUA_TFUNCTION) ThrowMismatch(L, idx, "function");
  return LuaFunction(LuaRef::FromStack(L, idx));
}

// Parameters named number and string give "function(number, string)"; an empty list gives
// "function()".
std::string CallbackName(const Registry& registry, std::initializer_list<TypeNameFn> parameters) {
  std::string name = "function(";
  bool first = true;
  for (TypeNameFn parameter : parameters) {
    if (!first) name += ", ";
    name += parameter(registry);
    first = false;
  }
  return name + ")";
}

}  // namespace detail

LuaValues LuaFunction::Invoke(const LuaValues& args) const {
  if (!ref_) detail::ThrowEmptyFunction();
  detail::CallScope call(ref_.core(), static_cast<int>(args.size()));
  lua_rawgeti(call.L(), LUA_REGISTRYINDEX, ref_.registryIndex());
  call.Pushed();
  for (const LuaValue& arg : args) detail::PushArg(call, arg);
  call.Call(static_cast<int>(args.size()), LUA_MULTRET);
  return detail::ReadResult<LuaValues>(call);
}

bool operator==(const LuaFunction& a, const LuaFunction& b) {
  if (!a.ref_ || !b.ref_) return !a.ref_ && !b.ref_;
  if (a.ref_.core() != b.ref_.core() || !a.ref_.IsOpen()) return a.ref_.registryIndex() == b.ref_.registryIndex();
  lua_State* L = a.ref_.core()->L;
  a.ref_.Push(L);
  b.ref_.Push(L);
  // Compares the values themselves, without metamethods; popping both copies leaves the stack as
  // it was.
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same;
}

}  // namespace engine::lua
