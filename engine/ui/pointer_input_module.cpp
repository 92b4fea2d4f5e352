// Pointer processing: hit tests per pointer and the events of presses, releases and drags.
#include "engine/ui/pointer_input_module.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_dispatch.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selection_events.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {

// The nearest object that is before or one of its ancestors and now or one of its ancestors.
Transform* CommonAncestor(GameObject* before, GameObject* now) {
  if (!before || !now) return nullptr;
  for (Transform* at = now->transform(); at; at = at->parent()) {
    if (before->transform()->IsChildOf(at)) return at;
  }
  return nullptr;
}

template <typename Handler, typename Call>
void SendEnterExit(GameObject* from, Transform* stop, Call&& call) {
  for (Transform* at = from ? from->transform() : nullptr; at && at != stop; at = at->parent()) {
    SendTo<Handler>(*at->gameObject(), call);
  }
}

}  // namespace

PointerInputModule::Pointer& PointerInputModule::PointerWithId(int id) {
  Pointer& pointer = pointers_[id];
  pointer.id = id;
  return pointer;
}

int PointerInputModule::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool down = pointers_.count(id) != 0;
    for (int i = 0; i < Input::touchCount() && !down; ++i) down = Input::GetTouch(i).fingerId == id;
    if (!down) return id;
  }
}

PointerEventData PointerInputModule::DataOf(const Pointer& p) const {
  PointerEventData data;
  data.selectedObject = events_.currentSelectedGameObject();
  data.pointerId = p.id;
  data.position = p.position;
  data.delta = p.delta;
  data.pressPosition = p.pressPosition;
  data.scrollDelta = p.scrollDelta;
  if (auto run = click_runs_.find(p.id); run != click_runs_.end()) {
    data.clickCount = run->second.count;
    data.clickTime = run->second.time;
  }
  data.pointerEnter = p.enter.get();
  data.pointerPress = p.press.get();
  data.pointerDrag = p.drag.get();
  data.pointerCurrentRaycast = p.raycast;
  data.eligibleForClick = p.eligibleForClick;
  data.dragging = p.dragging;
  data.useDragThreshold = p.useDragThreshold;
  return data;
}

void PointerInputModule::MoveTo(Pointer& p, Vector2 position) {
  p.delta = p.placed ? position - p.position : Vector2{};
  p.position = position;
  p.placed = true;
  std::vector<RaycastResult> hits;
  events_.RaycastAll(DataOf(p), hits);
  p.raycast = hits.empty() ? RaycastResult{} : hits.front();
  EnterAndExit(p, p.raycast.gameObject);
  UpdateDrag(p);
}

void PointerInputModule::EnterAndExit(Pointer& p, GameObject* now_over) {
  GameObject* before = p.enter.get();
  if (before == now_over) return;
  // The common ancestor, and those above it, still have the pointer over them: they get neither.
  Transform* common = CommonAncestor(before, now_over);
  const PointerEventData leaving = DataOf(p);
  SendEnterExit<PointerExitHandler>(before, common, [&](PointerExitHandler& h) { h.OnPointerExit(leaving); });
  p.enter = now_over;
  const PointerEventData entering = DataOf(p);
  SendEnterExit<PointerEnterHandler>(now_over, common, [&](PointerEnterHandler& h) { h.OnPointerEnter(entering); });
}

void PointerInputModule::Press(Pointer& p) {
  p.pressed = true;
  p.eligibleForClick = true;
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  GameObject* over = p.enter.get();
  // Pressing anything but an operable widget clears the selection.
  GameObject* selectable = HandlerObject<Selectable>(over);
  const bool operable = selectable && HandlerOn<Selectable>(*selectable)->IsOperable();
  events_.SetSelectedGameObject(operable ? selectable : nullptr);

  // What the press lands on decides the run of clicks before any handler sees it.
  GameObject* press_target = HandlerObject<PointerDownHandler>(over);
  if (!press_target) press_target = HandlerObject<PointerClickHandler>(over);
  const double now = Engine::Current().time().unscaledTime;
  ClickRun& run = click_runs_[p.id];
  const bool in_a_row = run.count > 0 && run.pressed.get() == press_target && press_target &&
                        now - run.time < PointerEventData::kMultiClickSeconds;
  run.count = in_a_row ? run.count + 1 : 1;
  run.pressed = press_target;
  run.time = now;

  const PointerEventData data = DataOf(p);
  GameObject* pressed = SendUp<PointerDownHandler>(over, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
  p.press = pressed ? pressed : HandlerObject<PointerClickHandler>(over);
  p.drag = HandlerObject<DragHandler>(over);
  if (GameObject* drag = p.drag.get()) {
    PointerEventData potential = DataOf(p);
    SendTo<InitializePotentialDragHandler>(
        *drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(potential); });
    p.useDragThreshold = potential.useDragThreshold;
  }
}

void PointerInputModule::UpdateDrag(Pointer& p) {
  GameObject* drag = p.pressed ? p.drag.get() : nullptr;
  if (!drag) return;
  if (!p.dragging) {
    const float threshold = p.useDragThreshold ? static_cast<float>(events_.pixelDragThreshold()) : 0.0f;
    // Without a threshold the drag still waits for the pointer to move at all.
    if (p.position == p.pressPosition || Vector2::Distance(p.position, p.pressPosition) < threshold) return;
    p.dragging = true;
    const PointerEventData data = DataOf(p);
    SendTo<BeginDragHandler>(*drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    // Another element took the drag (a list scrolled from one of its buttons): the press ends unclicked.
    if (GameObject* pressed = p.press.get(); pressed != drag) {
      if (pressed) SendTo<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
      p.eligibleForClick = false;
      p.press.reset();
    }
  }
  if (p.delta == Vector2{}) return;
  const PointerEventData data = DataOf(p);
  SendTo<DragHandler>(*drag, [&](DragHandler& h) { h.OnDrag(data); });
}

GameObject* PointerInputModule::Release(Pointer& p, bool allow_click) {
  const PointerEventData data = DataOf(p);
  GameObject* pressed = p.press.get();
  GameObject* clicked = nullptr;
  if (pressed) {
    SendTo<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    if (allow_click && p.eligibleForClick && HandlerObject<PointerClickHandler>(p.enter.get()) == pressed) {
      SendTo<PointerClickHandler>(*pressed, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
      clicked = pressed;
    }
  }
  if (GameObject* drag = p.drag.get(); drag && p.dragging) {
    // A cancelled touch drops nothing.
    if (allow_click) SendUp<DropHandler>(p.enter.get(), [&](DropHandler& h) { h.OnDrop(data); });
    SendTo<EndDragHandler>(*drag, [&](EndDragHandler& h) { h.OnEndDrag(data); });
  }
  p.pressed = p.eligibleForClick = p.dragging = false;
  p.press.reset();
  p.drag.reset();
  return clicked;
}

void PointerInputModule::Scroll(Pointer& p, float notches) {
  p.scrollDelta = {0, notches};
  if (notches == 0) return;
  const PointerEventData data = DataOf(p);
  SendUp<ScrollHandler>(p.enter.get(), [&](ScrollHandler& h) { h.OnScroll(data); });
}

void PointerInputModule::ProcessTouches() {
  std::vector<int> down;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    down.push_back(touch.fingerId);
    Pointer& p = PointerWithId(touch.fingerId);
    MoveTo(p, touch.position);
    // A finger met for the first time in any phase is a press, so one that began before this
    // system saw it still counts.
    if (!p.pressed) Press(p);
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      Release(p, touch.phase == TouchPhase::Ended);
      EnterAndExit(p, nullptr);
      pointers_.erase(touch.fingerId);
    }
  }
  // Fingers lifted while this system was not looking: released where they were last seen.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    Pointer& p = it->second;
    if (p.id < 0 || std::find(down.begin(), down.end(), p.id) != down.end()) {
      ++it;
      continue;
    }
    if (p.pressed) Release(p, true);
    EnterAndExit(p, nullptr);
    it = pointers_.erase(it);
  }
}

void PointerInputModule::ProcessMouse() {
  const bool held = Input::GetMouseButton(0);
  const bool went_down = Input::GetMouseButtonDown(0);
  const bool went_up = Input::GetMouseButtonUp(0);
  const Vector3 at = Input::mousePosition();
  const Vector2 position{at.x, at.y};
  const float notches = Engine::Current().input().scrollDelta();
  // A game played by touch has a mouse resting at the origin: it only points once it was used.
  mouse_used_ = mouse_used_ || held || went_down || went_up || notches != 0 || position != Vector2{};
  if (!mouse_used_) return;
  Pointer& p = PointerWithId(PointerEventData::kMousePointerId);
  MoveTo(p, position);
  Scroll(p, notches);
  if ((went_down || held) && !p.pressed) Press(p);
  if ((went_up || !held) && p.pressed) Release(p, true);
}

void PointerInputModule::Process() {
  ProcessTouches();
  ProcessMouse();
}

TapResult PointerInputModule::Tap(Vector2 position) {
  const int id = FreeFingerId();
  Pointer& p = PointerWithId(id);
  TapResult result;
  MoveTo(p, position);
  result.hit = p.enter.get();
  Press(p);
  result.clicked = Release(p, true);
  EnterAndExit(p, nullptr);
  pointers_.erase(id);
  return result;
}

}  // namespace engine
