// Type names for conversion errors and documentation.
#include "engine/lua/stack.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/lua/class_info.h"
#include "engine/lua/detail/box.h"
#include "engine/lua/registry.h"

namespace engine::lua::detail {

// Builds the text of conversion errors and the class names that signatures show. Converters call
// the Throw functions when a value does not fit; ThrowNotInteger passes anything but a number on
// to ThrowMismatch, which asks TypeNameAt what the script gave. ClassNameOf starts from the C++
// type instead and needs no Lua state.
std::string TypeNameAt(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TNONE) return "no value";
  if (const HostBox* box = ToBox(L, idx)) return box->cls->fullName;
  if (luaL_getmetafield(L, idx, "__name") != LUA_TNIL) {
    std::string name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : luaL_typename(L, idx);
    lua_pop(L, 1);
    return name;
  }
  return luaL_typename(L, idx);
}

void ThrowMismatch(lua_State* L, int idx, std::string_view expected) {
  throw ConversionError(std::string(expected) + " expected, got " + TypeNameAt(L, idx));
}

void ThrowNotInteger(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TNUMBER) throw ConversionError("number has no integer representation");
  ThrowMismatch(L, idx, "number");
}

void ThrowOutOfRange() { throw ConversionError("integer out of range"); }

std::string ClassNameOf(const Registry& registry, std::type_index type) {
  if (const ClassInfo* info = registry.Find(type)) return info->fullName;
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
  // mangled name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}

}  // namespace engine::lua::detail
