// The listener's slots, its drag suppression of clicks and PassEvent.
#include "presentation/event_trigger_listener.h"

#include <limits>

#include "engine/core/game_object.h"
#include "presentation/pass_event_hander.h"

namespace Common::Utils {

// Looks before adding, so repeated calls for one object return the same listener and the handlers
// already set on it stay in place.
EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go) {
  if (!go) return nullptr;
  auto* listener = go->GetComponent<EventTriggerListener>();
  return listener ? listener : go->AddComponent<EventTriggerListener>();
}

// Returns the address of a member, so the pointer is good only as long as the listener lives. A
// number that matches no case falls through to the final nullptr.
EventTriggerListener::InputHandle* EventTriggerListener::Slot(int kind) {
  using K = engine::EventTriggerType;
  switch (static_cast<K>(kind)) {
    case K::PointerEnter: return &onEnter;
    case K::PointerExit: return &onExit;
    case K::PointerDown: return &onDown;
    case K::PointerUp: return &onUp;
    case K::PointerClick: return &onClick;
    case K::Drag: return &onDrag;
    case K::Drop: return &onDrop;
    case K::Scroll: return &onScroll;
    case K::UpdateSelected: return &onUpdateSelect;
    case K::Select: return &onSelect;
    case K::Deselect: return &onDeSelect;
    case K::Move: return &onMove;
    case K::InitializePotentialDrag: return &onInitializePotentialDrag;
    case K::BeginDrag: return &onBeginDrag;
    case K::EndDrag: return &onDragEnd;
    case K::Submit: return &onSubmit;
    // Cancel has no slot, so SetEventHandle ignores it.
    case K::Cancel: break;
  }
  return nullptr;
}

void EventTriggerListener::SetEventHandle(int kind, InputHandle handle) {
  if (InputHandle* slot = Slot(kind)) *slot = std::move(handle);
}

void EventTriggerListener::PassEvent(engine::EventTriggerType kind, const engine::PointerEventData& data) {
  ForwardToObjectsBelow(kind, data, {}, std::numeric_limits<int>::max());
}

void EventTriggerListener::OnPointerClick(const engine::PointerEventData& data) {
  // Relies on arrival order: a click delivered before OnEndDrag is dropped, one delivered after it
  // goes through.
  if (m_Draging) return;
  Call(onClick, data);
}

void EventTriggerListener::OnBeginDrag(const engine::PointerEventData& data) {
  // Set before the handler runs, so a click simulated from inside onBeginDrag is already
  // suppressed.
  m_Draging = true;
  Call(onBeginDrag, data);
}

void EventTriggerListener::OnEndDrag(const engine::PointerEventData& data) {
  // Cleared first, so a click simulated from inside onDragEnd reaches onClick.
  m_Draging = false;
  Call(onDragEnd, data);
}

void EventTriggerListener::OnApplicationQuit() {
  for (int kind = 0; kind < engine::kEventTriggerTypeCount; ++kind) {
    // The test is needed because the loop also passes the cancel number, for which Slot gives
    // nullptr.
    if (InputHandle* slot = Slot(kind)) *slot = nullptr;
  }
}

void EventTriggerListener::Call(const InputHandle& handle, const engine::BaseEventData& data) {
  // A copy: the handler may replace its own slot while it runs.
  if (InputHandle call = handle) call(gameObject(), data);
}

}  // namespace Common::Utils
