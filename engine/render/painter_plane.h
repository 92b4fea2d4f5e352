// Drawing onto a plane seen at a slant: the painter's screen coordinates bent so that one rectangle
// lands on three given screen points. Used for world-space canvases, whose elements lay out in the
// canvas's own units and are then carried onto the screen through a camera.
#pragma once

#include <array>

#include "engine/math/vector.h"

namespace engine {

class Painter;

// From now on, what is drawn at `from` (screen pixels) lands on the parallelogram `to` (its lower
// left, lower right and upper left corners, screen pixels). False, and nothing changed, when either
// has no area. Clips pushed afterwards are bent the same way; PopClip restores the bend of its push.
bool SetPlaneTransform(Painter& painter, const Rect& from, const std::array<Vector2, 3>& to);
// Back to plain screen coordinates.
void ResetPlaneTransform(Painter& painter);

}  // namespace engine
