// One event kind to one object's handlers.
#include "engine/ui/execute_event.h"

#include "engine/ui/event_dispatch.h"

namespace engine {

namespace {

// Calls (handler.*method)(record) on every Handler of object; false when none or the record is of another type.
template <typename Handler, typename Record, typename Method>
bool Execute(GameObject& object, const BaseEventData& data, Method method) {
  // The cast checks the record's real type, since the caller chooses kind and data separately.
  // With Record = BaseEventData it accepts every record, so Select can be sent with a pointer
  // record, while Move with a pointer record ends here.
  const auto* record = dynamic_cast<const Record*>(&data);
  if (!record) return false;
  // Handlers return nothing, so being called at all is what counts as taking the event.
  bool taken = false;
  SendTo<Handler>(object, [&](Handler& h) {
    (h.*method)(*record);
    taken = true;
  });
  return taken;
}

}  // namespace

// Turns a kind known only at run time into the handler class, record type and member function that
// Execute needs at compile time. A new kind needs a case here as well as its value in the enum.
bool ExecuteEvent(GameObject& object, EventTriggerType kind, const BaseEventData& data) {
  using P = PointerEventData;
  switch (kind) {
    case EventTriggerType::PointerEnter:
      return Execute<PointerEnterHandler, P>(object, data, &PointerEnterHandler::OnPointerEnter);
    case EventTriggerType::PointerExit:
      return Execute<PointerExitHandler, P>(object, data, &PointerExitHandler::OnPointerExit);
    case EventTriggerType::PointerDown:
      return Execute<PointerDownHandler, P>(object, data, &PointerDownHandler::OnPointerDown);
    case EventTriggerType::PointerUp:
      return Execute<PointerUpHandler, P>(object, data, &PointerUpHandler::OnPointerUp);
    case EventTriggerType::PointerClick:
      return Execute<PointerClickHandler, P>(object, data, &PointerClickHandler::OnPointerClick);
    case EventTriggerType::Drag:
      return Execute<DragHandler, P>(object, data, &DragHandler::OnDrag);
    case EventTriggerType::Drop:
      return Execute<DropHandler, P>(object, data, &DropHandler::OnDrop);
    case EventTriggerType::Scroll:
      return Execute<ScrollHandler, P>(object, data, &ScrollHandler::OnScroll);
    case EventTriggerType::UpdateSelected:
      return Execute<UpdateSelectedHandler, BaseEventData>(object, data, &UpdateSelectedHandler::OnUpdateSelected);
    case EventTriggerType::Select:
      return Execute<SelectHandler, BaseEventData>(object, data, &SelectHandler::OnSelect);
    case EventTriggerType::Deselect:
      return Execute<DeselectHandler, BaseEventData>(object, data, &DeselectHandler::OnDeselect);
    case EventTriggerType::Move:
      return Execute<MoveHandler, AxisEventData>(object, data, &MoveHandler::OnMove);
    // Written out because Execute passes a const record, which can't bind to this handler's
    // non-const reference.
    case EventTriggerType::InitializePotentialDrag: {
      // Its handlers may change the record: they get a copy.
      const auto* record = dynamic_cast<const P*>(&data);
      if (!record) return false;
      // One copy serves all handlers of the object: a later one sees what an earlier one changed.
      // The copy ends with the call, so a useDragThreshold cleared here does not reach the
      // caller's record.
      P copy = *record;
      bool taken = false;
      SendTo<InitializePotentialDragHandler>(object, [&](InitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(copy);
        taken = true;
      });
      return taken;
    }
    case EventTriggerType::BeginDrag:
      return Execute<BeginDragHandler, P>(object, data, &BeginDragHandler::OnBeginDrag);
    case EventTriggerType::EndDrag:
      return Execute<EndDragHandler, P>(object, data, &EndDragHandler::OnEndDrag);
    case EventTriggerType::Submit:
      return Execute<SubmitHandler, BaseEventData>(object, data, &SubmitHandler::OnSubmit);
    case EventTriggerType::Cancel:
      return Execute<CancelHandler, BaseEventData>(object, data, &CancelHandler::OnCancel);
  }
  // Each case returns, so this is reached only by a value that is no enumerator, such as 17 cast
  // to the enum.
  return false;
}

}  // namespace engine
