// Scalar helpers, and SmoothDamp's spring step shared by the scalar and vector forms.
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace engine::Mathf {

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// The second bound takes over when both values are near zero, where a relative tolerance shrinks
// to almost nothing.
bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

// floor, unlike truncation, wraps a negative t upward: Repeat(-30, 360) is -30 + 360 = 330. Clamp
// catches rounding that lands outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
  // One full period is there and back: with length 5, t = 7 stays 7 and gives 5 - |7 - 5| = 3.
  t = Repeat(t, length * 2);
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 is over half a turn and becomes -20.
  float delta = Repeat(target - current, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Heads for current + delta so the step crosses the 0/360 seam: 350 towards 10 by at most 5
  // gives 355. The result is not wrapped.
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  if (deltaTime == 0) {
    velocity = 0;
    return current;
  }
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Close to exp(-x) without calling it: smoothTime 0.5 and deltaTime 0.1 give x = 0.4 and e of
  // about 0.670.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  // Pulls the target to within maxChange of current, which limits the speed; originalTarget keeps
  // the real one for the overshoot test.
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never past the target: land on it and stop.
  if ((originalTarget - current > 0) == (out > originalTarget)) {
    out = originalTarget;
    velocity = (out - originalTarget) / deltaTime;
  }
  return out;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed) {
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, Time().deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine::Mathf
