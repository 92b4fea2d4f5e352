// What the event system tells about a pointer and about each element a hit test found.
#pragma once

#include "engine/math/vector.h"

namespace engine {

class GameObject;

// One hit of a ray cast: the element and where it sits in the drawing order.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  int depth = 0;         // drawing index within its canvas: a higher one draws on top
  int sortingOrder = 0;  // its canvas's sorting order
  float distance = 0;    // 0 on screen-space canvases
  Vector2 screenPosition;
};

// A pointer as handlers see it.
struct PointerEventData {
  static constexpr int kMousePointerId = -1;

  int pointerId = kMousePointerId;  // a touch's finger id, or -1 for the mouse's primary button
  Vector2 position;                 // screen pixels, origin lower-left
  Vector2 delta;                    // movement since the last frame
  Vector2 pressPosition;
  GameObject* pointerEnter = nullptr;  // the topmost element under the pointer
  GameObject* pointerPress = nullptr;  // the element that took the press
  GameObject* pointerDrag = nullptr;   // the element that takes the drag
  RaycastResult pointerCurrentRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
};

}  // namespace engine
