// A small interface scene for event-system tests, on a 1000 × 2000 screen whose canvases scale by 2
// (reference 500 × 1000). Elements are placed from the centre in canvas units; a pixel is at
// (500 + 2x, 1000 + 2y). Screen rectangles in pixels:
//   Front (sorting order 5, first in the scene)
//     Popup     [400,600)×[1200,1400)  Image
//   Back (sorting order 0)
//     Banner    [300,700)×[1200,1400)  Image (under Popup)
//     Button    [400,600)×[900,1100)   Image, Button, HoverRecorder; its child Label is a Text
//     CoverBtn  [500,700)×[900,1100)   Image, Button, HoverRecorder: a later sibling over Button's right half
//     Caption   [60,140)×[960,1040)    Text made a raycast target
//     Far       [860,940)×[1860,1940)  Image
//     Window    [400,600)×[300,500)    RectMask2D; child Spill [560,760)×[360,440) Image
//     Ghost     [60,140)×[360,440)     Image, raycastTarget false
//     Asleep    [60,140)×[1560,1640)   Image, inactive
//     Off       [860,940)×[360,440)    Image, disabled
//     Check     [60,140)×[660,740)     Image, Toggle
//     List      [800,1000)×[600,800)   Image, DragRecorder; child Item [860,940)×[660,740) Image, Button
//   EventSystem                        EventSystem
#pragma once

#include <string>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_events.h"
#include "tests/support/engine_fixture.h"

namespace uitest {

// What the recorders saw, as "Object:event".
std::vector<std::string>& Events();

class HoverRecorder : public engine::Component,
                      public engine::PointerEnterExitHandler,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler {
  ENGINE_COMPONENT("Tests.HoverRecorder")

 public:
  void OnPointerEnter() override { Record("enter"); }
  void OnPointerExit() override { Record("exit"); }
  void OnPointerDown(const engine::PointerEventData&) override { Record("down"); }
  void OnPointerUp(const engine::PointerEventData&) override { Record("up"); }

 private:
  void Record(const char* event) { Events().push_back(gameObject()->name() + ":" + event); }
};

class DragRecorder : public engine::Component,
                     public engine::BeginDragHandler,
                     public engine::DragHandler,
                     public engine::EndDragHandler {
  ENGINE_COMPONENT("Tests.DragRecorder")

 public:
  void OnBeginDrag(const engine::PointerEventData&) override { Events().push_back("List:begin drag"); }
  void OnDrag(const engine::PointerEventData& data) override {
    Events().push_back("List:drag " + std::to_string(static_cast<int>(data.delta.x)));
  }
  void OnEndDrag(const engine::PointerEventData&) override { Events().push_back("List:end drag"); }
};

class UiSceneTest : public testsupport::EngineTest {
 protected:
  UiSceneTest();

  engine::GameObject* Object(const std::string& path) const;
  // The names of the hits at the pixel, topmost first.
  std::vector<std::string> HitsAt(float x, float y) const;
  engine::EventSystem& events() const { return *engine::EventSystem::current(); }
  engine::InputFeed& feed() { return engine_->input().feed(); }
  // Counts clicks on the named button from now on.
  int& CountClicks(const std::string& path);

 private:
  std::vector<std::unique_ptr<int>> counters_;
};

}  // namespace uitest
