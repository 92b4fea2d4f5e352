// Obstacles for path finding: a walk over the scene for the colliders on the wanted layers.
#include "engine/nav/nav_obstacles.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"

namespace engine {

std::vector<Bounds> ObstacleBounds(int layerMask) {
  std::vector<Bounds> boxes;
  if (layerMask == 0) return boxes;
  for (Transform* root : Engine::Current().SceneRoots()) {
    GameObject* object = root->gameObject();
    if (!object->IsAlive()) continue;
    for (Collider* collider : object->GetComponentsInChildren<Collider>(false)) {
      const bool onMask = (layerMask >> collider->gameObject()->layer()) & 1;
      if (collider->enabled() && onMask) boxes.push_back(collider->bounds());
    }
  }
  return boxes;
}

bool BoxesOverlap(const Bounds& a, const Bounds& b) {
  // A small margin keeps a wall whose face lies on a cell border (to rounding) out of that cell.
  constexpr float kMargin = 1e-4f;
  const Vector3 alo = a.min(), ahi = a.max(), blo = b.min(), bhi = b.max();
  return alo.x < bhi.x - kMargin && blo.x < ahi.x - kMargin && alo.y < bhi.y - kMargin &&
         blo.y < ahi.y - kMargin && alo.z < bhi.z - kMargin && blo.z < ahi.z - kMargin;
}

}  // namespace engine
