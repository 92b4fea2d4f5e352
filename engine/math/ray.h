// Rays: an origin and a unit direction, in 3D and in 2D.
#pragma once

#include <cmath>

#include "engine/math/vector.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length, or zero when built from a zero direction

  Ray() = default;
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Ray2D {
  Vector2 origin;
  Vector2 direction;  // unit length, or zero when built from a zero direction

  Ray2D() = default;
  Ray2D(Vector2 origin_, Vector2 direction_) : origin(origin_), direction(UnitOrZero(direction_)) {}

  Vector2 GetPoint(float distance) const { return origin + direction * distance; }

 private:
  static Vector2 UnitOrZero(Vector2 v) {
    float m = v.Magnitude();
    return m > 1e-6f ? v / m : Vector2{};
  }
};

}  // namespace engine
