// Common.Utils.PassEventHander: an overlay that hands the presses, releases and clicks it receives
// on to the objects lying under it, so that a transparent layer does not swallow input meant for
// what is below. A click is handed on twice: first as submit, then as click.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_trigger.h"

namespace Common::Utils {

// Delivers kind, with data, to the objects under data.position, topmost first (the event system's
// RaycastAll), skipping the one data reports as hit (pointerCurrentRaycast), the one forwarding
// (self, when given) and those in filter, each to its own handlers only; stops after depth
// deliveries. Returns how many it delivered to.
int ForwardToObjectsBelow(engine::EventTriggerType kind, const engine::PointerEventData& data,
                          const std::vector<engine::GameObject*>& filter, int depth,
                          const engine::GameObject* self = nullptr);

class PassEventHander : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::PointerClickHandler {
  ENGINE_COMPONENT("Common.Utils.PassEventHander")

 public:
  // Objects that never receive forwarded events (destroyed ones drop out).
  std::vector<engine::GameObject*> filter() const;
  void SetFilter(const std::vector<engine::GameObject*>& objects);
  // How many objects below receive each forwarded event (default 1).
  int depth = 1;

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  void OnPointerClick(const engine::PointerEventData& data) override;

  // Template fields: "depth", and "filter" as paths found from this object's root (Transform::Find),
  // looked up when the first event is forwarded.
  void ReadFields(const engine::FieldReader& fields) override;

 private:
  void Forward(engine::EventTriggerType kind, const engine::PointerEventData& data);

  std::vector<engine::Ref<engine::GameObject>> filter_;
  std::vector<std::string> filter_paths_;  // from the template, until they are looked up
  // Set while forwarding: an event that comes back through another overlay (or PassEvent) is not
  // forwarded again, which would never end.
  bool forwarding_ = false;
};

}  // namespace Common::Utils
