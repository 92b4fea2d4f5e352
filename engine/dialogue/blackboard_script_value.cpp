/*
 * Converts between script values and blackboard values. Going in, the script's type tag settles
 * the simple kinds, and what is left is told apart by trying userdata, then a string list, then a
 * vector. Going out, the variant's kind picks the conversion.
 */
#include "engine/dialogue/blackboard_script_value.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/lua/host_object.h"
#include "engine/lua/math_records.h"

namespace engine {

BlackboardValue BlackboardValueFromScript(const lua::LuaValue& value) {
  using Type = lua::LuaValue::Type;
  switch (value.type()) {
    case Type::Nil:
      return std::monostate{};
    case Type::Boolean:
      return value.As<bool>();
    case Type::Integer: {
      const auto i = value.As<long long>();
      // Tested as long long before narrowing: 7 stays an int, while 3000000000 does not fit a
      // 32-bit int and becomes a float.
      if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
      return static_cast<float>(i);
    }
    case Type::Number:
      return value.As<float>();
    case Type::String:
      return value.As<std::string>();
    default:
      break;
  }
  if (value.TypeName() == "userdata") return Ref<GameObject>(value.As<GameObject*>());
  auto list = value.As<std::vector<std::string>>();
  // An empty result is taken as "not a list of strings", so a table that yields no strings is read
  // as a Vector3.
  if (!list.empty()) return list;
  return value.As<Vector3>();
}

lua::LuaValue BlackboardValueToScript(const BlackboardValue& value) {
  struct Visitor {
    lua::LuaValue operator()(std::monostate) const { return {}; }
    lua::LuaValue operator()(bool b) const { return b; }
    lua::LuaValue operator()(int i) const { return i; }
    lua::LuaValue operator()(float f) const { return f; }
    lua::LuaValue operator()(const std::string& s) const { return s; }
    lua::LuaValue operator()(const std::vector<std::string>& list) const { return lua::LuaValue(list); }
    lua::LuaValue operator()(const Vector3& v) const { return lua::LuaValue(v); }
    lua::LuaValue operator()(const Ref<GameObject>& object) const {
      // An empty reference goes to the script as nil, not as an object value holding null.
      GameObject* live = object.get();
      return live ? lua::LuaValue(live) : lua::LuaValue();
    }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace engine
