// Scalar helpers of the engine's math: clamping, interpolation, damping and angle arithmetic.
// Angles are degrees.
#pragma once

#include <limits>
#include <numbers>

namespace engine::Mathf {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
// Moves at most maxDelta towards target, never past it.
float MoveTowards(float current, float target, float maxDelta);
constexpr float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }
// Equal within a relative tolerance of 1e-6 (and a few float steps near zero).
bool Approximately(float a, float b);

// t wrapped into [0, length).
float Repeat(float t, float length);
// t bouncing between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp that goes the short way round the circle.
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

// A critically damped spring towards target that takes about smoothTime to get there, never moving
// faster than maxSpeed and never overshooting. velocity carries the spring's state between calls. A
// deltaTime of 0 (a paused frame) leaves current where it is and zeroes velocity.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
// The same with the engine's scaled frame delta (engine::Time().deltaTime).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed = Infinity);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);

}  // namespace engine::Mathf
