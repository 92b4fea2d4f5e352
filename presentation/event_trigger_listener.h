// Common.Utils.EventTriggerListener: one handler per interface event kind on an object, called with
// the object and the event record. Put on an object with Get; the event system delivers to it, and
// the delivery operations are public so code (and scripts) can simulate events.
//
// Its handlers replace the entries of the engine's EventTrigger it derives from, which are not
// raised. A click is not delivered between a begin-drag and its end-drag (m_Draging), so a press
// that became a drag does not also count as a click. Every handler is dropped at application quit,
// so no script function is held past the script runtime.
#pragma once

#include <functional>

#include "engine/ui/event_trigger.h"

namespace Common::Utils {

class EventTriggerListener : public engine::EventTrigger {
  ENGINE_COMPONENT("Common.Utils.EventTriggerListener")

 public:
  // A handler: the listener's object and the event record (a PointerEventData for pointer kinds,
  // an AxisEventData for move, a BaseEventData for the others).
  using InputHandle = std::function<void(engine::GameObject*, const engine::BaseEventData&)>;

  // The listener on go, added when it has none; nullptr for nullptr.
  static EventTriggerListener* Get(engine::GameObject* go);

  // Stores handle in the slot of kind (numbered as engine::EventTriggerType), replacing the one
  // there; an empty handle clears it. Cancel (16), and any number outside 0..16, changes nothing.
  void SetEventHandle(int kind, InputHandle handle);
  // The slot of kind, or nullptr for cancel and numbers outside 0..15.
  InputHandle* Slot(int kind);

  // Delivers kind, with data, to every object under data's position but the one data reports as hit
  // (pointerCurrentRaycast), topmost first: no filter, no limit.
  static void PassEvent(engine::EventTriggerType kind, const engine::PointerEventData& data);

  void OnPointerEnter(const engine::PointerEventData& data) override { Call(onEnter, data); }
  void OnPointerExit(const engine::PointerEventData& data) override { Call(onExit, data); }
  void OnPointerDown(const engine::PointerEventData& data) override { Call(onDown, data); }
  void OnPointerUp(const engine::PointerEventData& data) override { Call(onUp, data); }
  void OnPointerClick(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override { Call(onDrag, data); }
  void OnDrop(const engine::PointerEventData& data) override { Call(onDrop, data); }
  void OnScroll(const engine::PointerEventData& data) override { Call(onScroll, data); }
  void OnUpdateSelected(const engine::BaseEventData& data) override { Call(onUpdateSelect, data); }
  void OnSelect(const engine::BaseEventData& data) override { Call(onSelect, data); }
  void OnDeselect(const engine::BaseEventData& data) override { Call(onDeSelect, data); }
  void OnMove(const engine::AxisEventData& data) override { Call(onMove, data); }
  void OnInitializePotentialDrag(engine::PointerEventData& data) override { Call(onInitializePotentialDrag, data); }
  void OnBeginDrag(const engine::PointerEventData& data) override;
  void OnEndDrag(const engine::PointerEventData& data) override;
  void OnSubmit(const engine::BaseEventData& data) override { Call(onSubmit, data); }
  void OnCancel(const engine::BaseEventData&) override {}

  // True from a begin-drag until the next end-drag.
  bool m_Draging = false;
  InputHandle onClick, onDown, onUp, onEnter, onExit, onSelect, onUpdateSelect, onDeSelect, onInitializePotentialDrag,
      onBeginDrag, onDrag, onDragEnd, onDrop, onScroll, onMove, onSubmit;

 protected:
  void OnApplicationQuit() override;

 private:
  void Call(const InputHandle& handle, const engine::BaseEventData& data);
};

}  // namespace Common::Utils
