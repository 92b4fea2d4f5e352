// A scratch card on a 200 × 100 screen: a root canvas (tagged TAG_CANVAS_UI) with one centred card
// image whose sprite is a plain texture of the card's size, and a ColorEraser on it. Taps go
// through the engine's input as the primary mouse button.
#pragma once

#include <memory>

#include "engine/content/texture.h"
#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "presentation/color_eraser.h"
#include "tests/support/engine_fixture.h"

namespace scratchtest {

inline constexpr int kScreenWidth = 200, kScreenHeight = 100;

class ScratchCardTest : public testsupport::EngineTest {
 protected:
  // Makes the card (width × height units and mask pixels) and steps one frame, so the eraser starts.
  Common::Utils::ColorEraser* MakeCard(int width, int height, int brush);

  // The screen point over local point (x, y) of the card (its pivot is its centre, at the screen's).
  static engine::Vector2 OverCard(float x, float y) { return {kScreenWidth / 2.0f + x, kScreenHeight / 2.0f + y}; }
  // Press at p, hold a frame, release: one stamp at p.
  void Tap(engine::Vector2 p);

  engine::GameObject* card_ = nullptr;
  Common::Utils::ColorEraser* eraser_ = nullptr;
};

}  // namespace scratchtest
