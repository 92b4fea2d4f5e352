// TipsHelper: shows a tip object while the pointer is over its element.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"

namespace Game {

class TipsHelper : public engine::Component, public engine::PointerEnterExitHandler {
  ENGINE_COMPONENT("Game.TipsHelper")

 public:
  engine::GameObject* tip() const { return tip_.get(); }
  void SetTip(engine::GameObject* tip) { tip_ = tip; }
  void OnPointerEnter() override;
  void OnPointerExit() override;

 protected:
  // Without a tip set, the first child of the element is the tip.
  void OnEnable() override;

 private:
  engine::Ref<engine::GameObject> tip_;
  bool looked_for_tip_ = false;
};

}  // namespace Game
