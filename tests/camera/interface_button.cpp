/*
 * Builds a minimal clickable interface for the camera tests: an event system, a canvas with a
 * raycaster and a button parented to it. Tag and layer are left to the caller.
 */
#include "tests/camera/interface_button.h"

#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"

namespace cameratest {

InterfaceButton MakeInterfaceButton() {
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  InterfaceButton made;
  made.canvas = engine::GameObject::Create("Canvas", true);
  made.canvas->AddComponent<engine::Canvas>();
  made.canvas->AddComponent<engine::GraphicRaycaster>();
  made.button = engine::GameObject::Create("Button", true);
  made.button->transform()->SetParent(made.canvas->transform(), false);
  auto* rect = static_cast<engine::RectTransform*>(made.button->transform());
  // With both anchors on one corner the size delta is the full size, so the button covers 0 to 400
  // on both axes.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta({400, 400});
  made.button->AddComponent<engine::Image>();
  made.button->AddComponent<engine::Button>();
  return made;
}

}  // namespace cameratest
