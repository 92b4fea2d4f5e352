// The obstacles grid graphs test their cells against: colliders of the current engine's scene.
#pragma once

#include <vector>

#include "engine/math/bounds.h"

namespace engine {

// The world boxes of every enabled collider on a live, active object whose layer is in layerMask.
std::vector<Bounds> ObstacleBounds(int layerMask);

// True when the boxes share some volume; boxes that only touch along a face do not overlap.
bool BoxesOverlap(const Bounds& a, const Bounds& b);

}  // namespace engine
