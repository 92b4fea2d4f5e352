// The engine's value records as script types: engine.Vector2, engine.Vector3, engine.Vector4,
// engine.Quaternion, engine.Bounds, engine.Ray, engine.Plane, engine.Color and engine.Rect, and the
// scalar helpers in engine.Mathf.
//
// Each is a table type (see record.h): engine.Vector3(1, 2, 3) or engine.Vector3.New(1, 2, 3) makes
// one (missing arguments take the C++ defaults: 0, a Color's components 1, Quaternion identity); a
// plain table {x = 1, y = 2, z = 3} is accepted wherever the host takes a Vector3 and by the helpers
// below. Every type has == (field by field) and tostring ("Vector3(1, 2, 3)").
//
// Vectors: + and - (binary and unary), * by a number (either side) or a vector (component-wise), / by
// a number or a vector; methods Magnitude, SqrMagnitude, Normalized (zero below length 1e-5),
// Normalize (in place), and the properties magnitude, sqrMagnitude, normalized; statics Dot, Distance,
// Scale, Min, Max, Lerp, LerpUnclamped, MoveTowards, Angle, ClampMagnitude, SmoothDamp(current, target,
// velocity, smoothTime[, maxSpeed[, deltaTime]]) returning the new value and the new velocity; on
// Vector3 also Cross, Slerp, SlerpUnclamped, Project, ProjectOnPlane, Reflect, SignedAngle; and fresh
// constants such as Vector3.zero, one, up, down, left, right, forward, back.
// Quaternion: q1 * q2 (composition), q * v (rotates a Vector3), Identity() and identity, Euler(x, y, z)
// or Euler(v), AngleAxis, LookRotation(forward[, up]), FromToRotation, Slerp, SlerpUnclamped, Lerp,
// LerpUnclamped, RotateTowards, Angle, Dot, Inverse, and the properties eulerAngles and normalized.
// Bounds(center, size): properties size, min, max; Contains, Encapsulate and SetMinMax (in place),
// IntersectRay(ray) -> hit, distance. Ray(origin, direction) normalizes direction; GetPoint.
// Plane(normal, point or distance): GetDistanceToPoint, GetSide, SameSide, ClosestPointOnPlane,
// Raycast(ray) -> hit, enter; property flipped. Color: + - * (number or colour) / number, Lerp,
// constants red, green, blue, white, black, gray, grey, cyan, magenta, clear. Rect(x, y, width,
// height): properties xMin, yMin, xMax, yMax, center, position, size; Contains(point).
// engine.Mathf: Clamp, Clamp01, Lerp, LerpUnclamped, InverseLerp, MoveTowards, MoveTowardsAngle,
// SmoothDamp and SmoothDampAngle (value, velocity), DeltaAngle, LerpAngle, Repeat, PingPong,
// Approximately, Sign, Abs, Min, Max, Sqrt, Pow, Exp, Log, Floor, Ceil, FloorToInt, CeilToInt, Sin, Cos,
// Tan, Asin, Acos, Atan, Atan2, and PI, Deg2Rad, Rad2Deg, Infinity, NegativeInfinity, Epsilon.
// A SmoothDamp without deltaTime takes engine.Time.deltaTime. The math matches engine/math in doubles.
#pragma once

#include "engine/lua/record.h"
#include "engine/math/bounds.h"
#include "engine/math/plane.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/math/vector4.h"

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
struct RecordTraits<Vector4> {
  static constexpr const char* kName = "Vector4";
  static constexpr RecordField<Vector4> kFields[] = {Field<&Vector4::x>("x"), Field<&Vector4::y>("y"),
                                                     Field<&Vector4::z>("z"), Field<&Vector4::w>("w")};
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

template <>
struct RecordTraits<Bounds> {
  static constexpr const char* kName = "Bounds";
  static constexpr RecordField<Bounds> kFields[] = {Field<&Bounds::center>("center"),
                                                    Field<&Bounds::extents>("extents")};
};
namespace detail {
// A ray read from a script keeps engine::Ray's unit direction.
void ReadRayDirection(lua_State* L, int idx, Ray& ray);
}  // namespace detail
template <>
struct RecordTraits<Ray> {
  static constexpr const char* kName = "Ray";
  static constexpr RecordField<Ray> kFields[] = {
      Field<&Ray::origin>("origin"),
      {"direction", &detail::PushMember<Ray, Vector3, &Ray::direction>, &detail::ReadRayDirection}};
};
template <>
struct RecordTraits<Plane> {
  static constexpr const char* kName = "Plane";
  static constexpr RecordField<Plane> kFields[] = {Field<&Plane::normal>("normal"),
                                                   Field<&Plane::distance>("distance")};
};

// Registers the records above (every Registry does this when it is made).
void RegisterMathRecords(Registry& registry);

}  // namespace engine::lua
