// The records the event system hands its handlers: the base record of every event, the axis record
// of moves, the pointer record of presses, drags and scrolls, and each hit a ray cast found.
#pragma once

#include <memory>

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

// What every event carries: the object selected when it was sent. Polymorphic, so a record handed
// on as its base keeps its kind (scripts see the kind it was made as).
class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  // A copy of the same kind, for handing a record on past the event (to scripts).
  virtual std::shared_ptr<BaseEventData> Clone() const { return std::make_shared<BaseEventData>(*this); }

  GameObject* selectedObject = nullptr;
};

// The four directions of a move, from the larger part of the move vector; None for no move.
enum class MoveDirection { Left, Up, Right, Down, None };

// A move of the selection: the "Horizontal" / "Vertical" axes (arrow keys and WASD) as a vector.
class AxisEventData : public BaseEventData {
 public:
  std::shared_ptr<BaseEventData> Clone() const override { return std::make_shared<AxisEventData>(*this); }

  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

// Which mouse button a pointer is; touches are the left one.
enum class InputButton { Left, Right, Middle };

// A pointer as handlers see it.
class PointerEventData : public BaseEventData {
 public:
  static constexpr int kMousePointerId = -1;
  std::shared_ptr<BaseEventData> Clone() const override { return std::make_shared<PointerEventData>(*this); }

  int pointerId = kMousePointerId;  // a touch's finger id, or -1 for the mouse's primary button
  InputButton button = InputButton::Left;
  Vector2 position;       // screen pixels, origin lower-left
  Vector2 delta;          // movement since the last frame
  Vector2 pressPosition;  // where the current (or last) press began
  Vector2 scrollDelta;    // the mouse wheel this frame: y in notches, positive away from the player
  int clickCount = 0;     // presses in a row on the same element, each within kMultiClickSeconds of the last
  double clickTime = 0;   // unscaled time of the last press
  GameObject* pointerEnter = nullptr;  // the topmost element under the pointer
  GameObject* pointerPress = nullptr;  // the element that took the press
  GameObject* pointerDrag = nullptr;   // the element that takes the drag
  RaycastResult pointerCurrentRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  // Whether the drag waits for the pointer to move the event system's pixelDragThreshold; an
  // initialize-potential-drag handler may clear it to drag from the first movement.
  bool useDragThreshold = true;

  static constexpr double kMultiClickSeconds = 0.3;
};

}  // namespace engine
