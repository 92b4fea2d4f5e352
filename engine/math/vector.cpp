// Vector helpers that need more than one expression: interpolation, damping, angles.
#include "engine/math/vector.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {

// The shared body of MoveTowards for both vector sizes.
template <typename V>
V MoveTowardsImpl(V current, V target, float maxDistanceDelta) {
  V toward = target - current;
  float distance = toward.Magnitude();
  // The zero test matters for a negative maxDistanceDelta, which the first test lets through: it
  // prevents a division by zero below.
  if (distance <= maxDistanceDelta || distance == 0) return target;
  return current + toward / distance * maxDistanceDelta;
}

template <typename V>
float AngleImpl(V from, V to) {
  // One square root of the product gives both lengths multiplied together, so neither input has to
  // be normalized.
  float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0;
  // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return NaN.
  float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

template <typename V>
V ClampMagnitudeImpl(V v, float maxLength) {
  float sqr = v.SqrMagnitude();
  // Comparing squares spares the square root for vectors already short enough and returns them
  // unchanged, also for an infinite maxLength. With maxLength 2, (3, 4) has 25 > 4 and becomes
  // (1.2, 1.6).
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

// Mathf::SmoothDamp with the change limited in length and the overshoot test along the target's
// direction, so the vector moves as one spring rather than one per axis.
template <typename V>
V SmoothDampImpl(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  if (deltaTime == 0) {
    velocity = V{};
    return current;
  }
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const V originalTarget = target;
  // Limits the length of the whole offset, so its direction is kept; clamping each axis would bend
  // the path.
  const V change = ClampMagnitudeImpl(current - target, maxSpeed * smoothTime);
  // From here target is the shortened goal, with target + change equal to current; the overshoot
  // test still needs originalTarget.
  target = current - change;
  const V temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * e;
  V out = target + (change + temp) * e;
  // Positive only when out lies beyond the target as seen from current. When current already
  // equals the target the dot product is 0, so a remaining velocity can still carry the vector
  // away.
  if (V::Dot(originalTarget - current, out - originalTarget) > 0) {
    out = originalTarget;
    velocity = V{};
  }
  return out;
}

}  // namespace

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::MoveTowards(Vector2 c, Vector2 t, float d) { return MoveTowardsImpl(c, t, d); }
float Vector2::Angle(Vector2 from, Vector2 to) { return AngleImpl(from, to); }
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }
Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
  return SmoothDampImpl(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed) {
  // Reads the frame delta at the time of the call, so each call advances the spring by a whole
  // frame.
  return SmoothDampImpl(current, target, velocity, smoothTime, maxSpeed, Time().deltaTime);
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::MoveTowards(Vector3 c, Vector3 t, float d) { return MoveTowardsImpl(c, t, d); }
float Vector3::Angle(Vector3 from, Vector3 to) { return AngleImpl(from, to); }
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
  return SmoothDampImpl(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed) {
  return SmoothDampImpl(current, target, velocity, smoothTime, maxSpeed, Time().deltaTime);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float angle = Angle(from, to);
  // Only the sign of the dot product is used, so axis need not be unit length. Right to Up is 90
  // about Forward and -90 about Back; an axis square to the cross product leaves the angle
  // positive.
  return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sqr = onNormal.SqrMagnitude();
  if (sqr < kNormalizeEpsilon * kNormalizeEpsilon) return Zero();
  // Dividing by the squared length makes any non-tiny onNormal work without normalizing: (2, 3, 0)
  // onto (0, 2, 0) scales by 6 / 4 and gives (0, 3, 0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  const float lengthA = a.Magnitude(), lengthB = b.Magnitude();
  // A vector this short has no usable direction to turn from or to, so the blend falls back to a
  // straight line.
  if (lengthA <= kNormalizeEpsilon || lengthB <= kNormalizeEpsilon) return LerpUnclamped(a, b, t);
  const Vector3 from = a / lengthA, to = b / lengthB;
  const float cosine = Mathf::Clamp(Dot(from, to), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  const float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
  // Nearly equal directions have a cross product too small to give a reliable axis; a normalized
  // straight blend is practically the same arc.
  if (angle < 1e-4f) return LerpUnclamped(from, to, t).Normalized() * length;
  Vector3 axis = Cross(from, to);
  if (axis.SqrMagnitude() < 1e-12f) {
    // Opposite directions: every great arc is as short; turn about any axis square to from.
    axis = Cross(std::fabs(from.x) < 0.9f ? Right() : Up(), from);
  }
  axis = axis.Normalized();
  // Rodrigues' rotation of from about an axis square to it.
  const float turn = angle * t;
  // The axis is square to from, so the term of the formula along the axis vanishes. Halfway from
  // (2, 0, 0) to (0, 4, 0), turn is 45 degrees and length 3, giving about (2.12, 2.12, 0).
  return (from * std::cos(turn) + Cross(axis, from) * std::sin(turn)) * length;
}

}  // namespace engine
