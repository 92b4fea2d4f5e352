// The engine's value records as script types: engine.Vector2, engine.Vector3, engine.Quaternion,
// engine.Color and engine.Rect.
//
// Each is a table type (see record.h): engine.Vector3(1, 2, 3) or engine.Vector3.New(1, 2, 3) makes
// one (missing arguments take the C++ defaults: 0, a Color's components 1, Quaternion identity); a
// plain table {x = 1, y = 2, z = 3} is accepted wherever the host takes a Vector3. Every type has
// == (component-wise) and tostring ("Vector3(1, 2, 3)"). Vectors add +, - (binary and unary),
// * and / by a number (either side for *), and Magnitude(), Normalized(), Dot(a, b), plus Cross(a, b)
// and Distance(a, b) on Vector3. Quaternion has q1 * q2 (composition), q * v (rotates a Vector3) and
// Quaternion.Identity().
#pragma once

#include "engine/lua/record.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine::lua {

class Registry;

template <>
struct RecordTraits<Vector2> {
  static constexpr const char* kName = "Vector2";
  static constexpr RecordField<Vector2> kFields[] = {Field<&Vector2::x>("x"), Field<&Vector2::y>("y")};
};
template <>
struct RecordTraits<Vector3> {
  static constexpr const char* kName = "Vector3";
  static constexpr RecordField<Vector3> kFields[] = {Field<&Vector3::x>("x"), Field<&Vector3::y>("y"),
                                                     Field<&Vector3::z>("z")};
};
template <>
struct RecordTraits<Quaternion> {
  static constexpr const char* kName = "Quaternion";
  static constexpr RecordField<Quaternion> kFields[] = {Field<&Quaternion::x>("x"), Field<&Quaternion::y>("y"),
                                                        Field<&Quaternion::z>("z"), Field<&Quaternion::w>("w")};
};
template <>
struct RecordTraits<Color> {
  static constexpr const char* kName = "Color";
  static constexpr RecordField<Color> kFields[] = {Field<&Color::r>("r"), Field<&Color::g>("g"),
                                                   Field<&Color::b>("b"), Field<&Color::a>("a")};
};
template <>
struct RecordTraits<Rect> {
  static constexpr const char* kName = "Rect";
  static constexpr RecordField<Rect> kFields[] = {Field<&Rect::x>("x"), Field<&Rect::y>("y"),
                                                  Field<&Rect::width>("width"), Field<&Rect::height>("height")};
};

// Registers the five records above (every Registry does this when it is made).
void RegisterMathRecords(Registry& registry);

}  // namespace engine::lua
