// TipsHelper: the tip follows the pointer's presence over the element.
#include "boot/tips_helper.h"

#include "engine/core/transform.h"

namespace Game {

void TipsHelper::OnEnable() {
  if (looked_for_tip_) return;
  looked_for_tip_ = true;
  if (!tip_ && transform()->childCount() > 0) tip_ = transform()->GetChild(0)->gameObject();
}

void TipsHelper::OnPointerEnter() {
  if (engine::GameObject* t = tip_.get()) t->SetActive(true);
}

void TipsHelper::OnPointerExit() {
  if (engine::GameObject* t = tip_.get()) t->SetActive(false);
}

}  // namespace Game
