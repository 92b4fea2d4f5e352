// Incremental loops of rotations: the loop's turn repeated.
#include "engine/tween/tween_values.h"

#include <algorithm>

#include "engine/math/mathf.h"

namespace engine::tweenvalues {

Quaternion Increment(Quaternion value, Quaternion start, Quaternion end, int loops) {
  Quaternion turn = (end * Quaternion::Inverse(start)).Normalized();
  if (turn.w < 0) turn = {-turn.x, -turn.y, -turn.z, -turn.w};  // the short way, as the loop itself turns
  const float half_angle = std::acos(std::clamp(turn.w, -1.0f, 1.0f));
  const Vector3 axis{turn.x, turn.y, turn.z};
  if (axis.SqrMagnitude() < 1e-12f) return value;
  const Quaternion repeated = Quaternion::AngleAxis(2 * half_angle * Mathf::Rad2Deg * static_cast<float>(loops), axis);
  return (repeated * value).Normalized();
}

}  // namespace engine::tweenvalues
