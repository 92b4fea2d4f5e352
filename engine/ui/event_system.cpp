// The event system component: the current one, selection, hit queries and its frame system.
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_dispatch.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/navigation_input_module.h"
#include "engine/ui/pointer_input_module.h"
#include "engine/ui/selection_events.h"

namespace engine {

namespace {

// This engine's enabled event systems, in the order they were enabled.
struct EnabledEventSystems {
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;
  // Newest at the back, where current() starts looking; it skips entries that read as null.
  std::vector<Ref<EventSystem>> enabled;
};

// Every active, enabled raycaster on a canvas, in the order their canvases are hit: higher sorting
// order first, then the later one in scene order.
std::vector<const GraphicRaycaster*> RaycastersTopmostFirst() {
  struct Entry {
    const GraphicRaycaster* raycaster;
    int sorting_order;
    size_t scene_index;
  };
  std::vector<Entry> entries;
  for (Transform* root : Engine::Current().SceneRoots()) {
    for (GraphicRaycaster* r : root->gameObject()->GetComponentsInChildren<GraphicRaycaster>()) {
      // The size before the push numbers the kept raycasters in scene order.
      if (r->enabled() && r->canvas()) entries.push_back({r, r->canvas()->sortingOrder(), entries.size()});
    }
  }
  // Scene indices are unique, so no two entries tie and the unstable sort still gives one fixed
  // order. Sorting orders 0, 5, 5 in scene order come out as third, second, first.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.sorting_order != b.sorting_order) return a.sorting_order > b.sorting_order;
    return a.scene_index > b.scene_index;
  });
  std::vector<const GraphicRaycaster*> out;
  for (const Entry& e : entries) out.push_back(e.raycaster);
  return out;
}

}  // namespace

EventSystem::EventSystem()
    : module_(std::make_unique<PointerInputModule>(*this)), navigation_(std::make_unique<NavigationInputModule>(*this)) {}

// The frame callback captures this, so it must be unregistered before the object goes.
EventSystem::~EventSystem() { RemoveSystem(); }

// Searching from the newest back means that disabling the current system returns control to the
// one enabled before it. Find, unlike Get, leaves the list uncreated when no system was ever
// enabled.
EventSystem* EventSystem::current() {
  if (!Engine::HasCurrent()) return nullptr;
  auto* list = Engine::Current().services().Find<EnabledEventSystems>();
  if (!list) return nullptr;
  for (auto it = list->enabled.rbegin(); it != list->enabled.rend(); ++it) {
    EventSystem* system = it->get();
    if (system && system->isActiveAndEnabled()) return system;
  }
  return nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() const { return selected_.get(); }

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  // selecting_ stays set while the handlers run, so a handler that selects something else cannot
  // start a nested round of events.
  if (selecting_ || selected_.get() == selected) return;
  selecting_ = true;
  BaseEventData data;
  if (GameObject* before = selected_.get()) {
    data.selectedObject = before;
    SendTo<DeselectHandler>(*before, [&](DeselectHandler& h) { h.OnDeselect(data); });
  }
  // Changed between the two events: OnDeselect handlers still see the old object as selected,
  // OnSelect handlers already see the new one.
  selected_ = selected;
  if (selected) {
    data.selectedObject = selected;
    SendTo<SelectHandler>(*selected, [&](SelectHandler& h) { h.OnSelect(data); });
  }
  selecting_ = false;
}

// Update-selected goes to the selection as it stood before this frame's pointer events. Move,
// submit and cancel come after them, so they reach an object that a press has just selected.
void EventSystem::ProcessFrame() {
  navigation_->SendUpdateSelected();
  module_->Process();
  navigation_->SendMoveSubmitCancel();
}

void EventSystem::OnEnable() {
  Engine& engine = Engine::Current();
  engine.services().Get<EnabledEventSystems>().enabled.push_back(this);
  system_ = engine.AddSystem(FrameStage::Input, [this] {
    // Each enabled system has its own callback, but only the current one acts, so input is not
    // handled twice when several are enabled.
    if (current() == this) ProcessFrame();
  });
}

void EventSystem::OnDisable() {
  if (auto* list = Engine::Current().services().Find<EnabledEventSystems>()) std::erase(list->enabled, Ref<EventSystem>(this));
  RemoveSystem();
}

// Can be called repeatedly, as OnDisable and the destructor both do: 0 means nothing is
// registered. Without a current engine only the id is forgotten.
void EventSystem::RemoveSystem() {
  if (system_ != 0 && Engine::HasCurrent()) Engine::Current().RemoveSystem(system_);
  system_ = 0;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  PointerEventData data;
  data.pointerId = pointerId;
  if (pointerId == PointerEventData::kMousePointerId) {
    const Vector3 at = Input::mousePosition();
    data.position = {at.x, at.y};
  } else {
    bool down = false;
    // Stops at the matching finger, leaving its position in data. Without a match the position is
    // merely the last touch's, hence the early return below.
    for (int i = 0; i < Input::touchCount() && !down; ++i) {
      const Touch touch = Input::GetTouch(i);
      down = touch.fingerId == pointerId;
      data.position = touch.position;
    }
    if (!down) return false;
  }
  std::vector<RaycastResult> hits;
  RaycastAll(data, hits);
  return !hits.empty();
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  results.clear();
  // No sort follows, so the order of the hits across canvases rests on the order of these calls.
  for (const GraphicRaycaster* raycaster : RaycastersTopmostFirst()) raycaster->Raycast(data, results);
}

TapResult EventSystem::Tap(Vector2 position) { return module_->Tap(position); }

void EventSystem::ReadFields(const FieldReader& f) {
  pixel_drag_threshold_ = f.Int("pixelDragThreshold", pixel_drag_threshold_);
}

}  // namespace engine
