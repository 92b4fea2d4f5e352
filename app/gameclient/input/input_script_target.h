// Where a pointer event of an input script lands: a named interface object (the centre of its
// screen rectangle, found when the event runs) or a fixed position in pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "engine/math/vector.h"

namespace gameclient {

class InputTarget {
 public:
  InputTarget() = default;
  explicit InputTarget(engine::Vector2 position) : position_(position) {}

  // A text naming an active object as "click" does (a name, or a path whose first part names one)
  // or [x, y]; false when it is neither.
  static bool Read(const rapidjson::Value& value, InputTarget* out);
  static constexpr std::string_view kShape = "[x, y] with two finite numbers, or an object or path";

  // The point now. An object that is not active, or not an interface element on a canvas, throws
  // std::invalid_argument naming it and `verb` ("no active object Hud/Card to drag"), which drops
  // the event with a warning line.
  engine::Vector2 Resolve(std::string_view verb) const;

 private:
  std::string object_;  // empty for a position
  engine::Vector2 position_;
};

class KindFields;

// The member of a kind's object value as a target; false, with the error set through fields, when
// it is missing or neither form.
bool ReadTargetMember(const rapidjson::Value& value, const KindFields& fields, const char* member, InputTarget* out);

}  // namespace gameclient
