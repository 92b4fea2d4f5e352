// Auto-confirm for headless runs: presses the confirm button of every pop-up the launcher shows.
#pragma once

#include <set>

#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace gameclient {

// In step 1 of every frame — that is, the frame after a pop-up showed — finds each active object
// named "HintView" not pressed before, writes
//   auto-confirm: pressed BtnConfirm of HintView "<title>": <content>
// and clicks its child "BtnConfirm" the way a pointer click does. Each pop-up object is pressed
// once; one whose button is not interactable yet is tried again the next frame, one without the
// button gets a warning line once.
class AutoConfirm {
 public:
  explicit AutoConfirm(engine::Engine& engine);  // adds an input-stage system for its lifetime
  ~AutoConfirm();
  AutoConfirm(const AutoConfirm&) = delete;
  AutoConfirm& operator=(const AutoConfirm&) = delete;

 private:
  void RunFrame();

  engine::Engine& engine_;
  std::set<engine::ObjectId> handled_;
  int system_ = 0;
};

}  // namespace gameclient
