// Script surface of the interface event system: engine.EventSystem, the event records
// (engine.BaseEventData, AxisEventData, PointerEventData), engine.RaycastResult and engine.MoveDirection.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/lua/bindings/engine_bindings.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/lua/shared_object.h"
#include "engine/ui/event_system.h"

namespace engine::lua {

// Describes the struct to the record templates as a list of fields. The specialization has to
// stand before the first use that needs it, which is the AddRecord call further down, and in a
// namespace enclosing the primary template; otherwise the compiler would pick the general template
// or reject the code.
template <>
struct RecordTraits<engine::RaycastResult> {
  static constexpr const char* kName = "RaycastResult";
  // Each entry ties a member, fixed at compile time, to the key that scripts use for it. The two
  // are independent: renaming the C++ member does not rename the key, while changing the string
  // breaks scripts that read it. A member added to the struct stays out of this description until
  // it gets an entry.
  static constexpr RecordField<engine::RaycastResult> kFields[] = {
      Field<&engine::RaycastResult::gameObject>("gameObject"), Field<&engine::RaycastResult::depth>("depth"),
      Field<&engine::RaycastResult::sortingOrder>("sortingOrder"), Field<&engine::RaycastResult::distance>("distance"),
      Field<&engine::RaycastResult::screenPosition>("screenPosition")};
};

}  // namespace engine::lua

namespace engine::lua::bindings {

namespace {

// An empty tag type: Class needs a C++ type to attach the constants to, and no object of it is
// created here.
struct MoveDirectionNames {};

void RegisterEventRecords(Registry& registry) {
  // RaycastResult is added as a record, described by its fields, and not as a class with methods.
  // Both pointerCurrentRaycast and the event system's RaycastAll pass it to scripts.
  registry.AddRecord<engine::RaycastResult>();

  using engine::BaseEventData;
  // The selected object is bound once here, and the axis and pointer records below take it over by
  // naming this class as their base. New creates the object with make_shared, so the script shares
  // ownership and can keep the record after a handler returns.
  registry.Class<BaseEventData>("engine.BaseEventData")
      .Static("New", [] { return std::make_shared<BaseEventData>(); })
      .Doc("a new record, for calling a handler's delivery operation by hand")
      .Property("selectedObject", &BaseEventData::selectedObject)
      .Doc("the object selected when the event was sent (engine.GameObject or nil)");

  using engine::AxisEventData;
  // The vector and the direction are two plain fields, and writing one does not recompute the
  // other. A script that builds a move record by hand has to set both, for example an x of 1 in
  // moveVector together with MoveDirection.Right in moveDir.
  registry.Class<AxisEventData>("engine.AxisEventData")
      .Base<BaseEventData>()
      .Static("New", [] { return std::make_shared<AxisEventData>(); })
      .Doc("a new move record")
      .Property("moveVector", &AxisEventData::moveVector)
      .Doc("the \"Horizontal\" and \"Vertical\" axes (engine.Vector2)")
      .Property("moveDir", &AxisEventData::moveDir)
      .Doc("the direction, an engine.MoveDirection: the larger part of moveVector");

  // The numbers are taken from the C++ enumeration and not written out, so they follow it if its
  // values change. Scripts should compare moveDir with these constants and not with literal
  // numbers.
  registry.Class<MoveDirectionNames>("engine.MoveDirection")
      .Constant("Left", static_cast<int>(engine::MoveDirection::Left))
      .Constant("Up", static_cast<int>(engine::MoveDirection::Up))
      .Constant("Right", static_cast<int>(engine::MoveDirection::Right))
      .Constant("Down", static_cast<int>(engine::MoveDirection::Down))
      .Constant("None", static_cast<int>(engine::MoveDirection::None));

  using engine::PointerEventData;
  // All of these are bound to the record's fields and can be written, which is what lets a script
  // simulate a pointer. A write only changes the record: setting pointerPress or dragging sends no
  // event, and related fields such as position and delta are not adjusted to each other. A
  // simulated event therefore needs every field filled in that its handler reads.
  registry.Class<PointerEventData>("engine.PointerEventData")
      .Base<BaseEventData>()
      .Static("New", [] { return std::make_shared<PointerEventData>(); })
      .Doc("a new pointer record (the mouse's id), for simulating events")
      .Property("position", &PointerEventData::position)
      .Doc("screen pixels, origin lower left (engine.Vector2)")
      .Property("delta", &PointerEventData::delta)
      .Doc("movement since the last frame")
      .Property("pressPosition", &PointerEventData::pressPosition)
      .Doc("where the press began")
      .Property("pointerId", &PointerEventData::pointerId)
      .Doc("the finger id of a touch, -1 for the mouse")
      .Property("button", &PointerEventData::button)
      .Doc("0 left (and touches), 1 right, 2 middle")
      .Property("clickCount", &PointerEventData::clickCount)
      .Doc("presses in a row on the same element, each within 0.3 s of the one before")
      .Property("clickTime", &PointerEventData::clickTime)
      .Doc("unscaled time of the last press")
      .Property("scrollDelta", &PointerEventData::scrollDelta)
      .Doc("the wheel this frame: y in notches (engine.Vector2)")
      .Property("dragging", &PointerEventData::dragging)
      .Doc("whether the pointer is dragging")
      .Property("eligibleForClick", &PointerEventData::eligibleForClick)
      .Doc("whether a release now would click what was pressed")
      .Property("useDragThreshold", &PointerEventData::useDragThreshold)
      .Doc("whether the drag waits for the event system's pixelDragThreshold")
      .Property("pointerEnter", &PointerEventData::pointerEnter)
      .Doc("the topmost element under the pointer")
      .Property("pointerPress", &PointerEventData::pointerPress)
      .Doc("the element that took the press")
      .Property("pointerDrag", &PointerEventData::pointerDrag)
      .Doc("the element that takes the drag")
      .Property("pointerCurrentRaycast", &PointerEventData::pointerCurrentRaycast)
      .Doc("this frame's topmost hit (engine.RaycastResult: gameObject, depth, sortingOrder, distance, "
           "screenPosition)");
}

}  // namespace

// The records are registered first, so RaycastResult is already known when the class whose
// RaycastAll returns a list of them is added.
void RegisterEngineEventsApi(Registry& registry) {
  RegisterEventRecords(registry);

  using engine::EventSystem;
  // The drag threshold uses a getter and setter pair, so a script's write passes through
  // SetPixelDragThreshold. The lambdas further down stand where the native signature does not suit
  // a script: one fills in a default argument, the other turns an output parameter into a return
  // value.
  registry.Class<EventSystem>("engine.EventSystem")
      .Base<engine::Component>()
      .StaticGetter("current", [] {
        // Called for its effect alone, since the result is dropped. It runs on each read of
        // current and before the lookup, so keep it ahead of the return.
        ScriptEngine();
        return EventSystem::current();
      })
      .Doc("the event system that delivers the interface events, or nil")
      .Getter("currentSelectedGameObject", &EventSystem::currentSelectedGameObject)
      .Doc("the selected object, or nil")
      .Method("SetSelectedGameObject", &EventSystem::SetSelectedGameObject)
      .Doc("selects the object (nil: nothing): deselect to the one before, then select to it")
      .Method("IsPointerOverGameObject",
              [](const EventSystem& events, std::optional<int> pointerId) {
                // Without an argument the question is about the mouse, so
                // IsPointerOverGameObject() and a call with the mouse's id give the same answer. A
                // finger id such as 2 is passed on unchanged.
                return events.IsPointerOverGameObject(pointerId.value_or(engine::PointerEventData::kMousePointerId));
              })
      .Doc("whether the mouse (or the touch with that finger id) is over an interface element")
      .Method("RaycastAll",
              [](const EventSystem& events, const engine::PointerEventData* data) {
                // The native call fills a vector given to it, whereas scripts expect a result. The
                // vector is local, so each call returns its own list and no hits carry over from
                // an earlier one.
                std::vector<engine::RaycastResult> hits;
                // The record is taken by pointer so that a missing one can be told apart, and it
                // is dereferenced only after the test. With a null pointer the list stays empty,
                // so a script can loop over the result either way.
                if (data) events.RaycastAll(*data, hits);
                return hits;
              })
      .Doc("every element under data.position, topmost first (a list of engine.RaycastResult)")
      .Property("pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::SetPixelDragThreshold)
      .Doc("pixels a pressed pointer moves before a drag begins (default 10)");
}

}  // namespace engine::lua::bindings
