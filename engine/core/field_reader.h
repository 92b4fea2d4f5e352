// Read access to the serialized fields of a component in an object template (a JSON object).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// Each getter returns the fallback when the field is absent or of the wrong shape. Vectors are JSON
// arrays ([x, y] or [x, y, z]), colours [r, g, b, a].
class FieldReader {
 public:
  explicit FieldReader(const rapidjson::Value* object) : object_(object) {}

  bool Has(const char* name) const;
  std::string String(const char* name, const std::string& fallback = {}) const;
  float Float(const char* name, float fallback = 0) const;
  int Int(const char* name, int fallback = 0) const;
  bool Bool(const char* name, bool fallback = false) const;
  Vector2 Vec2(const char* name, Vector2 fallback = {}) const;
  Vector3 Vec3(const char* name, Vector3 fallback = {}) const;
  Color Colour(const char* name, Color fallback = {}) const;
  std::vector<std::string> Strings(const char* name) const;
  // A nested object's fields (empty reader when absent).
  FieldReader Object(const char* name) const;
  const rapidjson::Value* raw() const { return object_; }

 private:
  const rapidjson::Value* Get(const char* name) const;
  const rapidjson::Value* object_;
};

}  // namespace engine
