// An interface scene for the pointer listeners' tests, on a 1000 × 2000 screen whose canvas is in
// pixels. Screen rectangles:
//   Canvas (Canvas, GraphicRaycaster)
//     Card     [150,250)×[950,1050)     Image
//     Slot     [750,850)×[950,1050)     Image
//     C, B, A  [400,600)×[1400,1600)    Image, Button each, stacked: A on top of B on top of C
//     Overlay  [400,600)×[1400,1600)    Image, PassEventHander with the fields given, over them all
//   EventSystem
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/math/vector.h"
#include "tests/support/engine_fixture.h"

namespace pointertest {

inline constexpr engine::Vector2 kCardCentre{200, 1000};
inline constexpr engine::Vector2 kSlotCentre{800, 1000};
inline constexpr engine::Vector2 kStackCentre{500, 1500};

class PointerSceneTest : public testsupport::EngineTest {
 protected:
  PointerSceneTest();

  // Builds the scene; overlayFields are the PassEventHander's template fields ("" for none, else
  // members such as R"("depth": 2)").
  void BuildScene(const std::string& overlayFields = "");
  engine::GameObject* Object(const std::string& path) const;  // below Canvas ("A"), or "Canvas"
  engine::InputFeed& feed() { return engine_->input().feed(); }
  // A touch pressed at `at`, released the next frame, and one frame more.
  void Tap(engine::Vector2 at);
  // A touch pressed at from, moved to `to` in `steps` frames, released, and one frame more.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps);
};

}  // namespace pointertest
