// What a ray cast found.
#pragma once

#include "engine/math/vector.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
  Vector3 point;   // where the ray met the collider's surface
  Vector3 normal;  // the surface's unit normal there
  float distance = 0;  // from the ray's origin to point
  Collider* collider = nullptr;

  Transform* transform() const;
  GameObject* gameObject() const;
};

}  // namespace engine
