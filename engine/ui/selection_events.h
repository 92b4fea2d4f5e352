// Events of the selected object (EventSystem::currentSelectedGameObject): delivered to the enabled
// components implementing them on that object itself, not its ancestors.
#pragma once

#include "engine/ui/pointer_event_data.h"

namespace engine {

class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect(const BaseEventData& data) = 0;
};

class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect(const BaseEventData& data) = 0;
};

// Every frame while the object is selected.
class UpdateSelectedHandler {
 public:
  virtual ~UpdateSelectedHandler() = default;
  virtual void OnUpdateSelected(const BaseEventData& data) = 0;
};

// A direction key or axis pressed (and repeated while held).
class MoveHandler {
 public:
  virtual ~MoveHandler() = default;
  virtual void OnMove(const AxisEventData& data) = 0;
};

// Return pressed.
class SubmitHandler {
 public:
  virtual ~SubmitHandler() = default;
  virtual void OnSubmit(const BaseEventData& data) = 0;
};

// Escape pressed.
class CancelHandler {
 public:
  virtual ~CancelHandler() = default;
  virtual void OnCancel(const BaseEventData& data) = 0;
};

}  // namespace engine
