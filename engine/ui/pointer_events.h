// Pointer events an interface element receives: implemented by components that react to a pointer
// (a finger or the mouse) over their element. The event system delivers each one to the enabled
// components implementing it on the hit object or, failing that, on its nearest ancestor that has
// one (event_system.h gives the order). The events of the selection are in selection_events.h.
#pragma once

#include "engine/ui/pointer_event_data.h"

namespace engine {

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};

// For elements that only need to know that the pointer came and went.
class PointerEnterExitHandler : public PointerEnterHandler, public PointerExitHandler {
 public:
  virtual void OnPointerEnter() = 0;
  virtual void OnPointerExit() = 0;
  void OnPointerEnter(const PointerEventData&) final { OnPointerEnter(); }
  void OnPointerExit(const PointerEventData&) final { OnPointerExit(); }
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

// Sent on a press to the element that would take a drag, before the pointer moves; clearing
// data.useDragThreshold makes the drag begin at the first movement.
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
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

// A drag released over this element (data.pointerDrag is what was dragged).
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void OnDrop(const PointerEventData& data) = 0;
};

// The mouse wheel turned over this element.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& data) = 0;
};

}  // namespace engine
