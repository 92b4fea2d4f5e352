// Building an environment's script side: global class tables, instance metatables, record types and
// the `engine` helper table.
#include "engine/lua/detail/binder.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/lua/class_info.h"
#include "engine/lua/detail/box.h"
#include "engine/lua/detail/call_scope.h"
#include "engine/lua/detail/runtime_keys.h"
#include "engine/lua/host_event.h"
#include "engine/lua/registry.h"

namespace engine::lua::detail {

namespace {

// Run with (type table, name, fields, defaults): constructor, equality and tostring of a record.
constexpr const char* kRecordScript = R"lua(
local T, name, fields, defaults = ...
local setmetatable, select, type, tostring = setmetatable, select, type, tostring
local format, concat = string.format, table.concat
T.__index = T
T.__name = name
function T.New(...)
  local r = {}
  for i = 1, #fields do
    local f, v = fields[i], (select(i, ...))
    if v == nil then v = defaults[f] end
    r[f] = v
  end
  return setmetatable(r, T)
end
T.__eq = function(a, b)
  for i = 1, #fields do
    local f = fields[i]
    if a[f] ~= b[f] then return false end
  end
  return true
end
T.__tostring = function(r)
  local parts = {}
  for i = 1, #fields do
    local v = r[fields[i]]
    parts[i] = type(v) == "number" and format("%g", v) or tostring(v)
  end
  return name .. "(" .. concat(parts, ", ") .. ")"
end
setmetatable(T, {__call = function(_, ...) return T.New(...) end})
)lua";

// Members of the class and its bases, bases first, so that setting them in order lets the class's
// own members win.
void CollectMembers(const ClassInfo& info, bool statics, std::vector<const MemberInfo*>& out) {
  // Bases are visited in the order they are linked, so where two of them share a member name the
  // later one wins, unless the class has its own.
  for (const BaseLink& link : info.bases) CollectMembers(*link.base, statics, out);
  for (const auto& member : info.members) {
    if (IsStaticKind(member->kind) == statics) out.push_back(member.get());
  }
}

// Pushes the table at a dotted global path, making the tables that are missing.
void PushPathTable(lua_State* L, const std::string& path) {
  // Between rounds one table is on top of the stack: the globals first, then the table of each
  // part in turn. For "engine.GameObject" the first round finds or makes engine, the second finds
  // or makes GameObject inside it, and only that last table stays pushed.
  lua_pushglobaltable(L);
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    lua_pushlstring(L, part.data(), part.size());
    // Raw access, because a table on the path may be a class table whose __index and __newindex
    // would otherwise run.
    const int type = lua_rawget(L, -2);
    if (type == LUA_TNIL) {
      lua_pop(L, 1);
      lua_newtable(L);
      // With key and copy pushed the stack is parent, new table, key, copy, which puts the parent
      // at -4. The store consumes key and copy, and the new table stays on top.
      lua_pushlstring(L, part.data(), part.size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    } else if (type != LUA_TTABLE) {
      const std::string found = luaL_typename(L, -1);
      // Pops the value found and its parent, so the stack is as it was on entry when the exception
      // leaves. For "A.B.C" with a number at A.B, dot is 3 and the message names 'A.B'.
      lua_pop(L, 2);
      throw std::logic_error("cannot bind " + path + ": '" + path.substr(0, dot) + "' is a " + found);
    }
    // Takes the parent out from under the part's table, so the next round again finds its table at
    // -2 once the key is pushed.
    lua_remove(L, -2);
    if (dot == std::string::npos) return;
    start = dot + 1;
  }
}

void PushMember(lua_State* L, const MemberInfo& member) {
  // The address is the upvalue of the member's C function or, for a member without one, the value
  // itself; MemberIndex tells the two apart by type. Lua holds it as a bare pointer, so the
  // MemberInfo must neither move nor die while scripts can reach it.
  lua_pushlightuserdata(L, const_cast<MemberInfo*>(&member));
  if (member.function != nullptr) lua_pushcclosure(L, member.function, 1);
}

// __index(obj, key) of instances and of classes: methods are functions of the members table;
// properties and events are their MemberInfo, read at once.
int MemberIndex(lua_State* L) {
  // Upvalue 1 is the members table. The lookup replaces the copied key, so after the pop a getter
  // runs with the original object and key on the stack.
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
    const auto* member = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return member->get(L, *member);
  }
  // Returns what the lookup found: a function for a method, or nil for an unknown name, so reading
  // an unknown member raises no error.
  return 1;
}

// Numbers are not converted: lua_tostring would change the key in place on the stack.
const char* KeyText(lua_State* L) { return lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "?"; }

int InstanceNewIndex(lua_State* L) {
  // Upvalue 1 is the members table shared with MemberIndex; upvalue 2 is the class, needed here
  // for the error texts.
  const auto* info = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
  lua_pushvalue(L, 2);
  const int type = lua_rawget(L, lua_upvalueindex(1));
  if (type == LUA_TLIGHTUSERDATA) {
    const auto* member = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (member->set != nullptr) return member->set(L, *member);
    if (member->kind == MemberKind::Event) {
      return luaL_error(L, "cannot assign to event '%s': use obj.%s:Add(fn) / obj.%s:Remove(fn)",
                        member->fullName.c_str(), member->name.c_str(), member->name.c_str());
    }
    return luaL_error(L, "property '%s' is read-only", member->fullName.c_str());
  }
  if (type == LUA_TFUNCTION) return luaL_error(L, "cannot assign to method '%s.%s'", info->fullName.c_str(), KeyText(L));
  // An instance takes no new fields, so a misspelt property name raises an error instead of being
  // stored unnoticed.
  return luaL_error(L, "%s has no property '%s'", info->fullName.c_str(), KeyText(L));
}

int BoxEquals(lua_State* L) {
  const HostBox* a = ToBox(L, 1);
  const HostBox* b = ToBox(L, 2);
  // The id of a decides: when it is not 0 the ids are compared and the pointers ignored, so two
  // boxes with id 7 are equal. With id 0 the pointers are compared. A value that is no box makes
  // the result false.
  lua_pushboolean(L, a != nullptr && b != nullptr && (a->id != 0 ? a->id == b->id : a->ptr == b->ptr));
  return 1;
}

int BoxToString(lua_State* L) {
  const HostBox* box = ToBox(L, 1);
  if (box == nullptr) return luaL_error(L, "host object expected");
  if (!IsLive(*box)) lua_pushfstring(L, "%s (destroyed)", box->cls->fullName.c_str());
  else lua_pushfstring(L, "%s: %p", box->cls->fullName.c_str(), box->ptr);
  return 1;
}

// Class.key = value: a static property's setter; other keys are stored in the class table, so
// scripts may add their own helpers to a host class.
int StaticNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  // The table in upvalue 1 holds static properties only. Lua consults __newindex just for keys the
  // class table lacks, so assigning to a static function or a helper already stored there does not
  // come through here.
  if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
    const auto* member = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (member->set != nullptr) return member->set(L, *member);
    return luaL_error(L, "property '%s' is read-only", member->fullName.c_str());
  }
  // Without the nil from the lookup the stack is table, key, value, as lua_rawset expects. A
  // normal store would call this function again.
  lua_pop(L, 1);
  lua_rawset(L, 1);
  return 0;
}

int IsNull(lua_State* L) {
  // LUA_TNONE is -1 and LUA_TNIL is 0, so this covers a missing argument as well as nil.
  if (lua_type(L, 1) <= LUA_TNIL) {
    lua_pushboolean(L, 1);
  } else {
    const HostBox* box = ToBox(L, 1);
    // A value that is not a host object, such as a number or a plain table, is not null.
    lua_pushboolean(L, box != nullptr && !IsLive(*box));
  }
  return 1;
}

void BuildMetatable(lua_State* L, const ClassInfo& info) {
  std::vector<const MemberInfo*> members;
  CollectMembers(info, false, members);
  lua_createtable(L, 1, 6);
  lua_pushlightuserdata(L, const_cast<ClassInfo*>(&info));
  lua_rawseti(L, -2, kClassSlot);
  lua_pushstring(L, info.fullName.c_str());
  lua_setfield(L, -2, "__name");
  lua_createtable(L, 0, static_cast<int>(members.size()));
  for (const MemberInfo* member : members) {
    PushMember(L, *member);
    lua_setfield(L, -2, member->name.c_str());
  }
  // Both closures share one members table. The copy becomes the upvalue of MemberIndex; the
  // original stays on the stack and is consumed below as upvalue 1 of InstanceNewIndex, with the
  // class pointer as upvalue 2.
  lua_pushvalue(L, -1);
  lua_pushcclosure(L, &MemberIndex, 1);
  lua_setfield(L, -3, "__index");
  lua_pushlightuserdata(L, const_cast<ClassInfo*>(&info));
  lua_pushcclosure(L, &InstanceNewIndex, 2);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, &BoxEquals);
  lua_setfield(L, -2, "__eq");
  lua_pushcfunction(L, &BoxToString);
  lua_setfield(L, -2, "__tostring");
  // The store also pops the metatable, which leaves the stack as it was on entry.
  lua_rawsetp(L, LUA_REGISTRYINDEX, info.key);
}

void BuildClassTable(lua_State* L, const ClassInfo& info) {
  std::vector<const MemberInfo*> members;
  CollectMembers(info, true, members);
  PushPathTable(L, info.fullName);
  // An absolute index, because the pushes that follow shift the relative ones.
  const int table = lua_gettop(L);
  lua_newtable(L);  // static properties
  for (const MemberInfo* member : members) {
    lua_pushstring(L, member->name.c_str());
    PushMember(L, *member);
    // Static functions go into the class table itself, where Lua finds them without a metamethod.
    // The other members go into the side table at table + 1, so that access to them misses the
    // class table and reaches MemberIndex or StaticNewIndex.
    lua_rawset(L, member->kind == MemberKind::Static ? table : table + 1);
  }
  lua_createtable(L, 0, 3);
  lua_pushvalue(L, table + 1);
  lua_pushcclosure(L, &MemberIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushvalue(L, table + 1);
  lua_pushcclosure(L, &StaticNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushstring(L, info.fullName.c_str());
  lua_setfield(L, -2, "__name");
  lua_setmetatable(L, table);
  // Pops the side table; the two closures keep it alive.
  lua_pop(L, 1);
  // require "Common.Utils.ResManager" gives the class, and tracebacks name its functions.
  lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  lua_pushvalue(L, table);
  // The whole dotted name is one flat key here, not a path.
  lua_setfield(L, -2, info.fullName.c_str());
  lua_pop(L, 2);
}

void InstallRecord(lua_State* L, const RecordInfo& record) {
  // A table under record.key means this Lua state already has the record. It is then left as it
  // is, so a record that reaches the state through a second registry does not run its scripts
  // again.
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, record.key) == LUA_TTABLE) {
    lua_pop(L, 1);
    return;
  }
  lua_pop(L, 1);
  const int top = lua_gettop(L);
  PushPathTable(L, record.path);
  const int type = lua_gettop(L);
  lua_pushvalue(L, type);
  lua_rawsetp(L, LUA_REGISTRYINDEX, record.key);
  try {
    CallScope call(&CoreOf(L), 8);
    luaL_loadbufferx(L, kRecordScript, std::char_traits<char>::length(kRecordScript), "=record", "t");
    lua_pushvalue(L, type);
    call.Pushed(2);
    lua_pushstring(L, record.name.c_str());
    lua_createtable(L, static_cast<int>(record.fields.size()), 0);
    for (size_t i = 0; i < record.fields.size(); ++i) {
      lua_pushstring(L, record.fields[i].c_str());
      // Lua arrays start at 1, so fields[0] lands in slot 1 and the first argument of New fills
      // it.
      lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    // Must leave one value, the table of defaults, which is the fourth argument of the record
    // script. New reads it for each argument that is nil.
    record.pushDefault(L);
    call.Pushed(3);
    call.Call(4, 0);
    // The record's own script runs after the shared one and gets the same type table, so it can
    // add functions or replace New, __eq and __tostring.
    if (!record.script.empty()) {
      const std::string chunk = "=" + record.name;
      const int status = luaL_loadbufferx(L, record.script.data(), record.script.size(), chunk.c_str(), "t");
      // One value is on the stack whether the load worked or not: the compiled chunk or the error
      // message.
      call.Pushed();
      if (status != LUA_OK) throw ErrorFromTop(L);
      lua_pushvalue(L, type);
      call.Pushed();
      call.Call(1, 0);
    }
  } catch (...) {
    // Drops whatever the failed step had pushed, so the caller sees the stack height it had before
    // the call.
    lua_settop(L, top);
    throw;
  }
  lua_settop(L, top);
}

void InstallRecords(lua_State* L, const Registry& registry) {
  for (const RecordInfo& record : registry.records()) InstallRecord(L, record);
}

const Registry& BuiltinRecords() {
  // Built on the first call and shared by every Lua state installed after it.
  static const Registry records;
  return records;
}

}  // namespace

void InstallRuntime(lua_State* L) {
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  // Weak values let the collector drop an entry once nothing else refers to its object; with
  // strong ones the cache itself would keep each object alive.
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kObjectCacheKey);
  InstallEventType(L);
  PushPathTable(L, "engine");
  lua_pushcfunction(L, &IsNull);
  lua_setfield(L, -2, "isnull");
  lua_pop(L, 1);
  InstallRecords(L, BuiltinRecords());
}

void BindRegistry(lua_State* L, const Registry& registry) {
  InstallRecords(L, registry);
  EnvCore& core = CoreOf(L);
  for (const auto& info : registry.classes()) {
    // These are raw pointers, like those the metatables hold, so the registry must outlive its use
    // by this environment.
    core.classesByType[info->type] = info.get();
    core.classesByKey[info->key] = info.get();
  }
  for (const auto& info : registry.classes()) BuildMetatable(L, *info);
  for (const auto& info : registry.classes()) BuildClassTable(L, *info);
}

}  // namespace engine::lua::detail
