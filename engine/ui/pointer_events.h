// Pointer events an interface element receives: implemented by components that react to the
// pointer entering or leaving their element. The input system delivers them.
#pragma once

namespace engine {

class PointerEnterExitHandler {
 public:
  virtual ~PointerEnterExitHandler() = default;
  virtual void OnPointerEnter() = 0;
  virtual void OnPointerExit() = 0;
};

}  // namespace engine
