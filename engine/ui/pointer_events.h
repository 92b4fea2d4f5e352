// Pointer events an interface element receives: implemented by components that react to a pointer
// (a finger or the mouse) over their element. The event system delivers each one to the first
// enabled component implementing it on the hit object or, failing that, on its nearest ancestor.
#pragma once

namespace engine {

struct PointerEventData;

class PointerEnterExitHandler {
 public:
  virtual ~PointerEnterExitHandler() = default;
  virtual void OnPointerEnter() = 0;
  virtual void OnPointerExit() = 0;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and release over the same element, without a drag taken by another element in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
