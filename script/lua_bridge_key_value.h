// LuaKeyValue: one configured value of a LuaBridge, a name and a number handed to its script
// instance before "Awake".
#pragma once

#include <string>
#include <utility>

namespace Framework::Lua {

class LuaKeyValue {
 public:
  LuaKeyValue() = default;
  LuaKeyValue(std::string key, float value) : key_(std::move(key)), value_(value) {}

  const std::string& Key() const { return key_; }
  void SetKey(std::string key) { key_ = std::move(key); }
  float Value() const { return value_; }
  void SetValue(float value) { value_ = value; }

  friend bool operator==(const LuaKeyValue&, const LuaKeyValue&) = default;

 private:
  std::string key_;
  float value_ = 0;
};

}  // namespace Framework::Lua
