// EventTrigger: a component that takes every interface event kind on its object and raises the
// entry of that kind, for code that wants events without a component of its own. Subclasses may
// override the handlers instead (each is virtual); the entries are then theirs to consult.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selection_events.h"

namespace engine {

// The event kinds, numbered as scripts number them.
enum class EventTriggerType {
  // The values double as indices into EventTrigger's entries_, so they must stay contiguous from
  // 0. A kind inserted in the middle would renumber those after it, for scripts as well.
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};
// One more than the highest value (Cancel, 16). It sizes entries_, so it has to grow with the
// enum, or a new kind would index past the end of the array.
inline constexpr int kEventTriggerTypeCount = 17;

// Has one handler base per event kind, and each override passes its record to Raise under that
// kind. Implementing a handler is what makes an object a taker of the event, so an object with
// this component takes presses, drags and scrolls even when nobody listens to their entries, and
// its ancestors are then not asked.
class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public DropHandler,
                     public ScrollHandler,
                     public UpdateSelectedHandler,
                     public SelectHandler,
                     public DeselectHandler,
                     public MoveHandler,
                     public SubmitHandler,
                     public CancelHandler {
  ENGINE_COMPONENT("EventTrigger")

 public:
  using Entry = Event<const BaseEventData&>;

  // Handed out by reference, so listeners are added to the stored entry itself. The index is not
  // range-checked: type must be one of the enumerators, as a number cast from elsewhere may not
  // be.
  Entry& entry(EventTriggerType type) { return entries_[static_cast<int>(type)]; }

  void OnPointerEnter(const PointerEventData& data) override { Raise(EventTriggerType::PointerEnter, data); }
  void OnPointerExit(const PointerEventData& data) override { Raise(EventTriggerType::PointerExit, data); }
  void OnPointerDown(const PointerEventData& data) override { Raise(EventTriggerType::PointerDown, data); }
  void OnPointerUp(const PointerEventData& data) override { Raise(EventTriggerType::PointerUp, data); }
  void OnPointerClick(const PointerEventData& data) override { Raise(EventTriggerType::PointerClick, data); }
  // The one handler given a record it may change. Raise passes it on as const, so listeners of the
  // entry can't clear useDragThreshold; a subclass that wants to do so overrides this method.
  void OnInitializePotentialDrag(PointerEventData& data) override {
    Raise(EventTriggerType::InitializePotentialDrag, data);
  }
  void OnBeginDrag(const PointerEventData& data) override { Raise(EventTriggerType::BeginDrag, data); }
  void OnDrag(const PointerEventData& data) override { Raise(EventTriggerType::Drag, data); }
  void OnEndDrag(const PointerEventData& data) override { Raise(EventTriggerType::EndDrag, data); }
  void OnDrop(const PointerEventData& data) override { Raise(EventTriggerType::Drop, data); }
  void OnScroll(const PointerEventData& data) override { Raise(EventTriggerType::Scroll, data); }
  void OnUpdateSelected(const BaseEventData& data) override { Raise(EventTriggerType::UpdateSelected, data); }
  void OnSelect(const BaseEventData& data) override { Raise(EventTriggerType::Select, data); }
  void OnDeselect(const BaseEventData& data) override { Raise(EventTriggerType::Deselect, data); }
  void OnMove(const AxisEventData& data) override { Raise(EventTriggerType::Move, data); }
  void OnSubmit(const BaseEventData& data) override { Raise(EventTriggerType::Submit, data); }
  void OnCancel(const BaseEventData& data) override { Raise(EventTriggerType::Cancel, data); }

 private:
  // The record travels by reference and keeps its real type. A listener that needs more than
  // selectedObject casts it down: to AxisEventData for Move, to PointerEventData for the pointer,
  // drag, drop and scroll kinds.
  void Raise(EventTriggerType type, const BaseEventData& data) { entries_[static_cast<int>(type)].Invoke(data); }

  // Indexed by the enum's value, so Submit's entry is entries_[15].
  std::array<Entry, kEventTriggerTypeCount> entries_;
};

}  // namespace engine
