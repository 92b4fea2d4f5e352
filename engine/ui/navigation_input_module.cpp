// Selection processing: update-selected, moves with their key repeat, submit and cancel.
#include "engine/ui/navigation_input_module.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_dispatch.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selection_events.h"

namespace engine {

MoveDirection MoveDirectionOf(Vector2 move) {
  // Without this test a zero vector would fall through to Down.
  if (move == Vector2{}) return MoveDirection::None;
  if (std::fabs(move.x) > std::fabs(move.y)) return move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
  return move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

void NavigationInputModule::SendUpdateSelected() {
  GameObject* selected = events_.currentSelectedGameObject();
  if (!selected) return;
  BaseEventData data;
  data.selectedObject = selected;
  SendTo<UpdateSelectedHandler>(*selected, [&](UpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
}

void NavigationInputModule::SendMove(GameObject& selected) {
  const Vector2 move{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
  const MoveDirection direction = MoveDirectionOf(move);
  const double now = Engine::Current().time().unscaledTime;
  if (direction == MoveDirection::None) {
    // Forgetting the direction lets the next press of the same key move at once instead of waiting
    // for next_repeat_.
    held_ = direction;
    return;
  }
  if (direction == held_ && now < next_repeat_) return;
  // Must run before held_ is updated, as the comparison tells a new direction from a held one.
  // Right held from time 10.0 moves at 10.0, then at 10.5, then at 10.6. The time counts from now,
  // so a late frame sends one move and does not catch up.
  next_repeat_ = now + (direction == held_ ? kRepeatIntervalSeconds : kRepeatDelaySeconds);
  held_ = direction;
  AxisEventData data;
  data.selectedObject = &selected;
  data.moveVector = move;
  data.moveDir = direction;
  SendTo<MoveHandler>(selected, [&](MoveHandler& h) { h.OnMove(data); });
}

void NavigationInputModule::SendMoveSubmitCancel() {
  // Each step looks the selection up again: a handler may have selected something else.
  GameObject* selected = events_.currentSelectedGameObject();
  if (!selected) {
    // An object selected later gets its first move at once, even if the key was held all along.
    held_ = MoveDirection::None;
    return;
  }
  SendMove(*selected);
  BaseEventData data;
  // The selection is looked up only when the key went down, and a null result skips the step.
  if (Input::GetKeyDown(KeyCode::Return) && (selected = events_.currentSelectedGameObject())) {
    data.selectedObject = selected;
    SendTo<SubmitHandler>(*selected, [&](SubmitHandler& h) { h.OnSubmit(data); });
  }
  if (Input::GetKeyDown(KeyCode::Escape) && (selected = events_.currentSelectedGameObject())) {
    // The record is shared with submit, so the selection is written again for cancel.
    data.selectedObject = selected;
    SendTo<CancelHandler>(*selected, [&](CancelHandler& h) { h.OnCancel(data); });
  }
}

}  // namespace engine
