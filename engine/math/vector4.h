// A 4-component vector (homogeneous points, shader parameters, packed values).
#pragma once

#include <cmath>

#include "engine/math/vector.h"

namespace engine {

// Arithmetic on four floats, component by component, with length, distance and interpolation built
// from it. Every operation returns a new value and leaves its operands alone. The w component
// counts as a full fourth coordinate throughout, so a point carrying w = 1 has that 1 in its
// length and dot product.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr explicit Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}
  // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
  constexpr explicit operator Vector3() const { return {x, y, z}; }

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  constexpr Vector4 operator*(Vector4 o) const { return {x * o.x, y * o.y, z * o.z, w * o.w}; }
  constexpr Vector4 operator/(Vector4 o) const { return {x / o.x, y / o.y, z / o.z, w / o.w}; }
  constexpr bool operator==(const Vector4&) const = default;

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector4 Normalized() const {
    float m = Magnitude();
    // Lengths at or below the threshold give the zero vector instead of dividing by almost
    // nothing; a NaN length fails the comparison and ends there too.
    return m > kNormalizeEpsilon ? *this / m : Vector4{};
  }

  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return a * b; }
  static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
  }
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    Vector4 toward = target - current;
    float distance = toward.Magnitude();
    // The zero test matters for a negative step, where the first test fails and 0 / 0 would
    // follow. Going from the origin to (10, 0, 0, 0) by 3 gives (3, 0, 0, 0).
    if (distance <= maxDistanceDelta || distance == 0) return target;
    return current + toward / distance * maxDistanceDelta;
  }

  static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
  static constexpr Vector4 One() { return {1, 1, 1, 1}; }
};

constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }

}  // namespace engine
