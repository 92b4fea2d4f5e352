// Hit tests on one canvas: the raycast targets (enabled graphics with raycastTarget on) whose screen
// rectangle holds the point, in drawing order — hierarchy order, later siblings on top. Inactive
// objects are skipped with everything below them, and a point outside a mask's rectangle hits
// nothing below that mask. A nested canvas with a raycaster of its own is left to that raycaster.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public Component {
  ENGINE_COMPONENT("GraphicRaycaster")

 public:
  // Appends the hits under data.position on this object's canvas, topmost first; none without a
  // Canvas on this object.
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  Canvas* canvas() const;
};

// The enabled raycaster of the object's nearest canvas that has one (the object itself included),
// or nullptr: what would hit the object.
const GraphicRaycaster* RaycasterOf(const GameObject& object);

}  // namespace engine
