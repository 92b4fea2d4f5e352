// Blackboard values as scripts pass and read them: booleans, integers (int; larger ones as float),
// other numbers (float), strings, sequence tables of strings, engine.Vector3 records (or any other
// table), scene objects; nil clears the variable's value.
#pragma once

#include "engine/dialogue/blackboard.h"
#include "engine/lua/value.h"

namespace engine {

BlackboardValue BlackboardValueFromScript(const lua::LuaValue& value);
lua::LuaValue BlackboardValueToScript(const BlackboardValue& value);

}  // namespace engine
