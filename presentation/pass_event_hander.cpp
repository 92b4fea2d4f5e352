// Forwarding pointer events to the objects below an overlay.
#include "presentation/pass_event_hander.h"

#include <algorithm>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_event.h"

namespace Common::Utils {

int ForwardToObjectsBelow(engine::EventTriggerType kind, const engine::PointerEventData& data,
                          const std::vector<engine::GameObject*>& filter, int depth,
                          const engine::GameObject* self) {
  engine::EventSystem* events = engine::EventSystem::current();
  // The depth test also protects the loop below: it compares the size with depth only after adding
  // a hit, so a depth of 0 would never match and every hit would be taken.
  if (!events || depth <= 0) return 0;
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(data, hits);
  // Hits are held by reference: a handler may destroy the objects after it.
  std::vector<engine::Ref<engine::GameObject>> below;
  for (const engine::RaycastResult& hit : hits) {
    // Skipped hits do not count towards depth: with depth 2 and hits self, B, C, D, the event goes
    // to B and C.
    if (hit.gameObject == data.pointerCurrentRaycast.gameObject || hit.gameObject == self) continue;
    if (std::find(filter.begin(), filter.end(), hit.gameObject) != filter.end()) continue;
    below.emplace_back(hit.gameObject);
    if (static_cast<int>(below.size()) == depth) break;
  }
  int delivered = 0;
  for (const engine::Ref<engine::GameObject>& object : below) {
    // An object destroyed by an earlier handler is passed over and not counted; no further hit
    // takes its place.
    if (engine::GameObject* live = object.get()) {
      engine::ExecuteEvent(*live, kind, data);
      ++delivered;
    }
  }
  return delivered;
}

std::vector<engine::GameObject*> PassEventHander::filter() const {
  std::vector<engine::GameObject*> out;
  for (const auto& object : filter_) {
    if (engine::GameObject* live = object.get()) out.push_back(live);
  }
  return out;
}

void PassEventHander::SetFilter(const std::vector<engine::GameObject*>& objects) {
  // A list set by code also drops template paths still waiting for lookup, which would otherwise
  // be added to it at the next event.
  filter_paths_.clear();
  filter_.assign(objects.begin(), objects.end());
}

void PassEventHander::ReadFields(const engine::FieldReader& fields) {
  depth = fields.Int("depth", depth);
  filter_paths_ = fields.Strings("filter");
}

void PassEventHander::OnPointerDown(const engine::PointerEventData& data) {
  Forward(engine::EventTriggerType::PointerDown, data);
}

void PassEventHander::OnPointerUp(const engine::PointerEventData& data) {
  Forward(engine::EventTriggerType::PointerUp, data);
}

void PassEventHander::OnPointerClick(const engine::PointerEventData& data) {
  // Each call casts its own ray, so a submit handler that changes what lies below also changes who
  // gets the click.
  Forward(engine::EventTriggerType::Submit, data);
  Forward(engine::EventTriggerType::PointerClick, data);
}

void PassEventHander::Forward(engine::EventTriggerType kind, const engine::PointerEventData& data) {
  if (forwarding_) return;
  if (!filter_paths_.empty()) {
    // Looked up here rather than in ReadFields. Found objects are added to the filter; a path that
    // leads nowhere is reported once and dropped, since the list is cleared afterwards.
    engine::Transform* root = transform()->root();
    for (const std::string& path : filter_paths_) {
      engine::Transform* found = root->Find(path);
      if (found) filter_.emplace_back(found->gameObject());
      else engine::LogWarning("PassEventHander on {0}: no object {1} below {2} to filter", gameObject()->name(), path, root->gameObject()->name());
    }
    filter_paths_.clear();
  }
  forwarding_ = true;
  ForwardToObjectsBelow(kind, data, filter(), depth, gameObject());
  forwarding_ = false;
}

}  // namespace Common::Utils
