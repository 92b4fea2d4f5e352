// LuaValue: holding, pushing and reading values of any type.
#include "engine/lua/value.h"

#include "engine/lua/detail/call_scope.h"

namespace engine::lua {

namespace {

// A bare state where values that live in no environment (numbers, strings, host values) are put to be
// converted by As<T>.
struct Scratch {
  // The state is created without opening any libraries. Its extra space holds a plain pointer to
  // the core, which owns nothing, so core has to outlive the state.
  Scratch() : core(std::make_shared<detail::EnvCore>()) {
    core->L = luaL_newstate();
    *static_cast<detail::EnvCore**>(lua_getextraspace(core->L)) = core.get();
  }
  ~Scratch() { core->Close(); }
  std::shared_ptr<detail::EnvCore> core;
};

// Built on the first call and then shared by every conversion. Nothing here locks it, so two
// threads must not convert through it at once.
lua_State* ScratchState() {
  static Scratch scratch;
  return scratch.core->L;
}

}  // namespace

LuaValue::LuaValue(LuaRef ref) {
  // An empty reference is not stored, so this constructor never yields a Reference value that
  // refers to nothing.
  if (ref) data_ = std::move(ref);
}

LuaValue LuaValue::FromStack(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return {};
    case LUA_TBOOLEAN:
      return LuaValue(lua_toboolean(L, idx) != 0);
    case LUA_TNUMBER:
      // The number's subtype is kept: 3 is stored as an integer and 3.0 as a double, and Push
      // gives each back the same way.
      if (lua_isinteger(L, idx)) return LuaValue(static_cast<lua_Integer>(lua_tointeger(L, idx)));
      return LuaValue(static_cast<double>(lua_tonumber(L, idx)));
    case LUA_TSTRING: {
      size_t size = 0;
      const char* text = lua_tolstring(L, idx, &size);
      return LuaValue(std::string(text, size));
    }
    default:
      return LuaValue(LuaRef::FromStack(L, idx));
  }
}

void LuaValue::Push(lua_State* L) const {
  switch (type()) {
    case Type::Nil: lua_pushnil(L); break;
    case Type::Boolean: lua_pushboolean(L, std::get<bool>(data_)); break;
    case Type::Integer: lua_pushinteger(L, std::get<lua_Integer>(data_)); break;
    case Type::Number: lua_pushnumber(L, std::get<lua_Number>(data_)); break;
    case Type::String: {
      const std::string& text = std::get<std::string>(data_);
      lua_pushlstring(L, text.data(), text.size());
      break;
    }
    case Type::Reference: std::get<LuaRef>(data_).Push(L); break;
    case Type::Host: std::get<std::shared_ptr<const HostHolder>>(data_)->Push(L); break;
  }
}

std::string LuaValue::TypeName() const {
  switch (type()) {
    case Type::Nil: return "nil";
    case Type::Boolean: return "boolean";
    case Type::Integer:
    case Type::Number: return "number";
    case Type::String: return "string";
    case Type::Host: return "host value";
    case Type::Reference: {
      const LuaRef& ref = std::get<LuaRef>(data_);
      // Tested before the core's state is touched. A closed reference yields a description here,
      // whereas PushForConversion throws for it.
      if (!ref.IsOpen()) return "closed reference";
      lua_State* L = ref.core()->L;
      ref.Push(L);
      std::string name = luaL_typename(L, -1);
      lua_pop(L, 1);
      return name;
    }
  }
  return "nil";
}

lua_State* LuaValue::PushForConversion() const {
  lua_State* L = nullptr;
  // A reference can only be pushed in the environment it belongs to; other values are tied to none
  // and go to the scratch state.
  if (type() == Type::Reference) {
    const LuaRef& ref = std::get<LuaRef>(data_);
    if (!ref.IsOpen()) detail::ThrowDisposed(ref.core());
    L = ref.core()->L;
  } else {
    L = ScratchState();
  }
  // lua_checkstack reports failure by its return value, so the exception leaves before anything is
  // pushed.
  if (!lua_checkstack(L, 4)) throw LuaError("Lua stack overflow");
  Push(L);
  return L;
}

// Call it once per PushForConversion, with the state that returned and the value back on top.
void LuaValue::PopConversion(lua_State* L) const { lua_pop(L, 1); }

}  // namespace engine::lua
