// Rotations as unit quaternions. Euler angles are degrees, applied z first, then x, then y.
#pragma once

#include "engine/math/vector.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation by z degrees about z, then x about x, then y about y.
  static Quaternion Euler(Vector3 degrees);
  static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  // The rotation whose +z points along forward and whose +y leans towards up. A zero forward gives
  // the identity; a forward parallel to up still gives a rotation onto forward (FromToRotation).
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // The shortest rotation turning direction from onto direction to.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Spherical interpolation the short way round; t clamped to 0..1 (Unclamped: any t).
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalized linear interpolation the short way round; t clamped to 0..1.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta, never past to.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  // Euler angles in degrees, each in [0, 360), that Euler() turns back into this rotation.
  Vector3 EulerAngles() const;
  Quaternion Normalized() const;

  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
  bool operator==(const Quaternion&) const = default;
};

// Same rotation (q and -q are equal rotations) within eps.
bool ApproxEqual(Quaternion a, Quaternion b, float eps = 1e-4f);

}  // namespace engine
