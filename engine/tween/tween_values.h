// The arithmetic tweeners do on the values they move: interpolation (exact at both ends, any eased
// progress, overshoot included), the change of one loop for incremental loops, relative end values
// and snapping to whole units.
#pragma once

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine::tweenvalues {

// a·(1 − e) + b·e rather than a + (b − a)·e: the end value comes out exactly at e = 1.
inline float Interpolate(float a, float b, float e) { return a * (1 - e) + b * e; }
inline Vector2 Interpolate(Vector2 a, Vector2 b, float e) { return a * (1 - e) + b * e; }
inline Vector3 Interpolate(Vector3 a, Vector3 b, float e) { return a * (1 - e) + b * e; }
// The short way round.
inline Quaternion Interpolate(Quaternion a, Quaternion b, float e) {
  return e == 1 ? b : e == 0 ? a : Quaternion::SlerpUnclamped(a, b, e);
}

// `value` moved on by `loops` times the change from start to end.
template <typename V>
V Increment(V value, V start, V end, int loops) {
  return value + (end - start) * static_cast<float>(loops);
}
Quaternion Increment(Quaternion value, Quaternion start, Quaternion end, int loops);

// A relative end value: the change added to the start.
template <typename V>
V Add(V start, V change) {
  return start + change;
}
// A rotation's change is applied after the start rotation (in world space).
inline Quaternion Add(Quaternion start, Quaternion change) { return change * start; }

inline float Snap(float v) { return std::round(v); }
inline Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline Quaternion Snap(Quaternion q) { return q; }

}  // namespace engine::tweenvalues
