// The script module "rapidjson": JSON text <-> Lua values, on RapidJSON.
//
//   rapidjson.encode(value) -> text   compact JSON
//   rapidjson.decode(text)  -> value
//   rapidjson.null                    the JSON null (a light userdata); decode gives it for null
//   rapidjson.array                   a metatable marking an empty table as the array []
//
// encode: nil and rapidjson.null write null; booleans, strings (any bytes; control characters and
// zeros escaped) and numbers (integers exactly, floats shortest round-trip form) write themselves.
// A table whose keys are exactly 1..n (n >= 1) writes an array; an empty table writes {} unless its
// metatable is rapidjson.array; any other table writes an object with its keys in sorted order
// (string keys, and number keys written as their text). Errors: NaN or infinity, a function,
// userdata or thread value, a key of another type, nesting deeper than 128 (a cycle).
// decode: objects and arrays become tables (an empty array gets rapidjson.array as metatable),
// integers that fit 64 bits Lua integers, other numbers floats. Bad JSON raises
// "rapidjson.decode: <reason> at offset <n>"; nesting deeper than 512 levels is refused.
#pragma once

#include "engine/lua/lua_api.h"

namespace engine::lua {

// luaopen function of the module.
int OpenRapidJson(lua_State* L);

}  // namespace engine::lua
