// Script surface of the pointer listeners: Common.Utils.EventTriggerListener and PassEventHander.
// A script handler is called with (object, record), the record a copy of the event's (an
// engine.PointerEventData, AxisEventData or BaseEventData); its errors are logged, never raised
// into the event system.
#include "presentation/pointer_bindings.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/lua/script_callback.h"
#include "engine/lua/shared_object.h"
#include "presentation/event_trigger_listener.h"
#include "presentation/pass_event_hander.h"

namespace Common::Utils {

namespace {

// Also the prefix of the error texts and of the places named when a script handler fails.
constexpr const char* kListener = "Common.Utils.EventTriggerListener";

// A script function as a listener slot; kept as this type so the slot can give the function back.
struct ScriptInputHandle {
  // The place handed to CallScript with each call, such as
  // "Common.Utils.EventTriggerListener.onClick".
  std::string where;
  engine::lua::LuaFunction fn;

  void operator()(engine::GameObject* go, const engine::BaseEventData& data) const {
    // The script gets a clone, so it may keep or change the record without touching the one the
    // event system is still using.
    engine::lua::CallScript(where, fn, go, data.Clone());
  }
};

EventTriggerListener::InputHandle HandleOf(const std::string& member, engine::lua::LuaFunction fn) {
  // A nil function must give an empty handle. Wrapped in a ScriptInputHandle it would make the
  // slot look occupied, with nothing to call.
  if (!fn) return {};
  return ScriptInputHandle{std::string(kListener) + "." + member, std::move(fn)};
}

engine::lua::LuaFunction FunctionOf(const EventTriggerListener::InputHandle& handle) {
  // The lookup succeeds only when the slot holds exactly this type. An empty slot, or one filled
  // with some other callable from C++, reads as nil in scripts.
  const auto* script = handle.target<ScriptInputHandle>();
  return script ? script->fn : engine::lua::LuaFunction();
}

// Turns a script's nil into an error that names the method called, before a reference is made from
// the pointer.
template <typename Record>
const Record& Required(const Record* data, const char* member) {
  if (!data) throw std::invalid_argument(std::string(kListener) + "." + member + ": an event record expected, got nil");
  return *data;
}

using Builder = engine::lua::ClassBuilder<EventTriggerListener>;

// listener.onX: the script function in the slot (nil when empty); set replaces it.
void AddSlots(Builder& builder) {
  using Slot = EventTriggerListener::InputHandle EventTriggerListener::*;
  // Script names paired with the slots they reach. Supporting another slot takes one more row, as
  // the loop below builds the property from the row alone.
  const std::pair<const char*, Slot> kSlots[] = {
      {"onClick", &EventTriggerListener::onClick},
      {"onDown", &EventTriggerListener::onDown},
      {"onUp", &EventTriggerListener::onUp},
      {"onEnter", &EventTriggerListener::onEnter},
      {"onExit", &EventTriggerListener::onExit},
      {"onSelect", &EventTriggerListener::onSelect},
      {"onUpdateSelect", &EventTriggerListener::onUpdateSelect},
      {"onDeSelect", &EventTriggerListener::onDeSelect},
      {"onInitializePotentialDrag", &EventTriggerListener::onInitializePotentialDrag},
      {"onBeginDrag", &EventTriggerListener::onBeginDrag},
      {"onDrag", &EventTriggerListener::onDrag},
      {"onDragEnd", &EventTriggerListener::onDragEnd},
      {"onDrop", &EventTriggerListener::onDrop},
      {"onScroll", &EventTriggerListener::onScroll},
      {"onMove", &EventTriggerListener::onMove},
      {"onSubmit", &EventTriggerListener::onSubmit},
  };
  for (const auto& [name, slot] : kSlots) {
    // Both accessors run long after this function has returned, so they capture the member pointer
    // by value, and the setter keeps its own copy of the name for error places.
    builder
        .Property(
            name, [slot](const EventTriggerListener& l) { return FunctionOf(l.*slot); },
            [slot, member = std::string(name)](EventTriggerListener& l, engine::lua::LuaFunction fn) {
              l.*slot = HandleOf(member, std::move(fn));
            })
        .Doc("the handler function(go, eventData) of this kind, or nil");
  }
}

// listener:OnX(record): delivers that kind as the event system would.
void AddDeliveries(Builder& builder) {
  using engine::PointerEventData;
  using L = EventTriggerListener;
  using PointerDelivery = void (L::*)(const PointerEventData&);
  // Deliveries that take a const pointer record. They share one signature, so a single loop can
  // bind them; those with another signature are bound separately below.
  const std::pair<const char*, PointerDelivery> kPointer[] = {
      {"OnPointerEnter", &L::OnPointerEnter}, {"OnPointerExit", &L::OnPointerExit},
      {"OnPointerDown", &L::OnPointerDown},   {"OnPointerUp", &L::OnPointerUp},
      {"OnPointerClick", &L::OnPointerClick}, {"OnDrag", &L::OnDrag},
      {"OnDrop", &L::OnDrop},                 {"OnScroll", &L::OnScroll},
      {"OnBeginDrag", &L::OnBeginDrag},       {"OnEndDrag", &L::OnEndDrag},
  };
  // The lambda copies the member pointer and the name pointer. The table is gone after this
  // function, but the name points to a string literal, which stays valid.
  for (const auto& [name, deliver] : kPointer) {
    builder
        .Method(name, [deliver, name](L& l, const PointerEventData* data) { (l.*deliver)(Required(data, name)); })
        .Doc("delivers the event with the pointer record, as the event system does");
  }
  using BaseDelivery = void (L::*)(const engine::BaseEventData&);
  // The same scheme for events that carry only the base record, without pointer data.
  const std::pair<const char*, BaseDelivery> kBase[] = {
      {"OnUpdateSelected", &L::OnUpdateSelected}, {"OnSelect", &L::OnSelect},
      {"OnDeselect", &L::OnDeselect},             {"OnSubmit", &L::OnSubmit},
  };
  for (const auto& [name, deliver] : kBase) {
    builder
        .Method(name, [deliver, name](L& l, const engine::BaseEventData* data) { (l.*deliver)(Required(data, name)); })
        .Doc("delivers the event with the record, as the event system does");
  }
  // Bound one by one: OnCancel has its own description, OnMove needs an axis record, and
  // OnInitializePotentialDrag takes a record that is not const.
  builder
      .Method("OnCancel", [](L& l, const engine::BaseEventData* data) { l.OnCancel(Required(data, "OnCancel")); })
      .Doc("cancel has no slot: nothing happens")
      .Method("OnMove", [](L& l, const engine::AxisEventData* data) { l.OnMove(Required(data, "OnMove")); })
      .Doc("delivers a move with the axis record")
      .Method("OnInitializePotentialDrag",
              [](L& l, PointerEventData* data) {
                // Delivery works on a copy, so a change made to the record by the listener does
                // not reach the script's own.
                PointerEventData copy = Required<PointerEventData>(data, "OnInitializePotentialDrag");
                l.OnInitializePotentialDrag(copy);
              })
      .Doc("delivers initialize-potential-drag with the pointer record");
}

// The class is built in one pass: the fixed members first, then the slots and deliveries added to
// the same builder from their tables.
void RegisterListener(engine::lua::Registry& registry) {
  Builder builder = registry.Class<EventTriggerListener>(kListener);
  builder.Base<engine::Component>()
      .Static("Get", &EventTriggerListener::Get)
      .Doc("the listener on go, added when it has none")
      .Method("SetEventHandle",
              [](EventTriggerListener& l, int kind, engine::lua::LuaFunction fn) {
                // The place is named after SetEventHandle and not after the slot, so an error in a
                // handler set this way is logged under this method whatever its kind.
                l.SetEventHandle(kind, HandleOf("SetEventHandle", std::move(fn)));
              })
      .Doc("puts handle (function(go, eventData); nil clears) in the slot of kind: 0 enter, 1 exit, 2 down, 3 up, "
           "4 click, 5 drag, 6 drop, 7 scroll, 8 update selected, 9 select, 10 deselect, 11 move, 12 initialize "
           "potential drag, 13 begin drag, 14 end drag, 15 submit; 16 (cancel) is ignored")
      .Static("PassEvent",
              [](int kind, const engine::PointerEventData* data) {
                // Checked while still an int, because the cast below would accept a number that
                // matches no kind. The kind is tested before the record, so a call with both wrong
                // reports the kind.
                if (kind < 0 || kind >= engine::kEventTriggerTypeCount) {
                  throw std::invalid_argument(std::string(kListener) + ".PassEvent: no event kind " + std::to_string(kind));
                }
                EventTriggerListener::PassEvent(static_cast<engine::EventTriggerType>(kind), Required(data, "PassEvent"));
              })
      .Doc("delivers the kind (numbered as SetEventHandle's) to every object under data.position but the one data "
           "reports as hit")
      .Property("m_Draging", &EventTriggerListener::m_Draging)
      .Doc("true from a begin-drag until the next end-drag: clicks are not delivered meanwhile");
  // The slots, onX, hold the handlers, while the deliveries, OnX, raise events; script names
  // differ only in the case of the first letter for pairs such as onDrag and OnDrag.
  AddSlots(builder);
  AddDeliveries(builder);
}

// The filter goes through a getter that returns a new list, so a script that edits the list must
// assign it back for the change to count. The depth is bound to the field itself.
void RegisterPassEventHander(engine::lua::Registry& registry) {
  registry.Class<PassEventHander>("Common.Utils.PassEventHander")
      .Base<engine::Component>()
      .Property("filter", &PassEventHander::filter, &PassEventHander::SetFilter)
      .Doc("the objects that never receive forwarded events (a list of engine.GameObject)")
      .Property("depth", &PassEventHander::depth)
      .Doc("how many objects below receive each forwarded event (default 1)");
}

}  // namespace

// Adds the script classes only; the component types are entered by RegisterPointerComponents, and
// neither function calls the other.
void RegisterPointerApi(engine::lua::Registry& registry) {
  RegisterListener(registry);
  RegisterPassEventHander(registry);
}

// Needs no script registry, so it can be called independently of the script surface.
void RegisterPointerComponents() {
  engine::ComponentRegistry::Register<EventTriggerListener>();
  engine::ComponentRegistry::Register<PassEventHander>();
}

}  // namespace Common::Utils
