// The event system's selection processing: update-selected every frame, and the keys that act on
// the selected object — moves from the "Horizontal" / "Vertical" axes (repeated while held),
// submit from Return and cancel from Escape.
#pragma once

#include "engine/ui/pointer_event_data.h"

namespace engine {

class EventSystem;

class NavigationInputModule {
 public:
  static constexpr double kRepeatDelaySeconds = 0.5;     // a held direction moves again after this
  static constexpr double kRepeatIntervalSeconds = 0.1;  // and then this often

  explicit NavigationInputModule(EventSystem& events) : events_(events) {}

  // Before the pointers: update-selected to the selected object.
  void SendUpdateSelected();
  // After the pointers: move, then submit, then cancel, each to the selected object.
  void SendMoveSubmitCancel();

 private:
  void SendMove(GameObject& selected);

  EventSystem& events_;
  MoveDirection held_ = MoveDirection::None;
  double next_repeat_ = 0;
};

// The direction of a move vector: its larger part (vertical on a tie); None for a zero vector.
MoveDirection MoveDirectionOf(Vector2 move);

}  // namespace engine
