// A scratched card as the camera renderer draws it, compared pixel for pixel with
// tests/fixtures/render/scratched_card.png: a striped prize under a silver cover, shown through the
// eraser's mask after a stroke across it, beside a ring and a pie of LineRendererCircle at part fill.
#include <gtest/gtest.h>

#include "engine/content/texture.h"
#include "engine/render/canvas_painter_sprites.h"
#include "presentation/color_eraser.h"
#include "presentation/mask_graphics_bindings.h"
#include "tests/engine/render/capture_reference.h"
#include "tests/engine/render/capture_scene.h"

namespace rendertest {
namespace {

using engine::Color32;

constexpr int kCardWidth = 48, kCardHeight = 24;

std::shared_ptr<engine::Texture> Stripes() {
  auto texture = std::make_shared<engine::Texture>(kCardWidth, kCardHeight);
  for (int y = 0; y < kCardHeight; ++y) {
    for (int x = 0; x < kCardWidth; ++x) {
      texture->SetPixel32(x, y, (x + y) / 6 % 2 ? Color32{240, 200, 40, 255} : Color32{200, 40, 60, 255});
    }
  }
  return texture;
}

using ScratchCardPicture = CaptureScene;

TEST_F(ScratchCardPicture, TheStrokeShowsThePrizeThroughTheCover) {
  Common::Utils::RegisterMaskGraphicsComponents();
  auto& sprites = engine::InterfaceSprites::Current();
  sprites.Set("prize", engine::Sprite::WholeTexture(Stripes()));
  sprites.Set("cover", engine::Sprite::WholeTexture(Solid(kCardWidth, kCardHeight, {0, 0, 0, 255})));
  AddInterface(R"({ "name": "Ui", "rect": true, "components": [ {"type": "Canvas"} ], "children": [
    { "name": "Prize", "transform": {"anchoredPosition": [-16, 8], "sizeDelta": [48, 24]},
      "components": [ {"type": "Image", "sprite": "prize"} ] },
    { "name": "Card", "transform": {"anchoredPosition": [-16, 8], "sizeDelta": [48, 24]},
      "components": [ {"type": "Image", "sprite": "cover"},
                      {"type": "Common.Utils.ColorEraser", "brushScale": 6} ] },
    { "name": "Ring", "transform": {"anchoredPosition": [30, 12], "sizeDelta": [24, 24]},
      "components": [ {"type": "Common.Utils.LineRendererCircle", "color": [0.3, 0.9, 0.5, 1],
                       "fillAmount": 0.75, "fill": false, "thickness": 4} ] },
    { "name": "Pie", "transform": {"anchoredPosition": [30, -16], "sizeDelta": [24, 24]},
      "components": [ {"type": "Common.Utils.LineRendererCircle", "color": [0.95, 0.6, 0.2, 1],
                       "fillAmount": 0.4} ] } ] })");
  Step();  // the eraser starts with a mask the cover's size

  // The cover is silver and shows as the eraser's mask from now on.
  auto* eraser = engine::GameObject::Find("Card")->GetComponent<Common::Utils::ColorEraser>();
  auto silver = Solid(kCardWidth, kCardHeight, {190, 190, 200, 255});
  eraser->SetEraseTexture(silver);
  sprites.Set("cover", engine::Sprite::WholeTexture(silver));

  // The card spans x 8..56, y 28..52: a stroke from its left end up to the right and down again.
  auto& feed = engine_->input().feed();
  feed.MoveMouse({14, 34});
  feed.MouseDown(0);
  Step();
  for (engine::Vector2 p : {engine::Vector2{14, 34}, engine::Vector2{30, 46}, engine::Vector2{50, 36}}) {
    feed.MoveMouse(p);
    Step();
  }
  feed.MouseUp(0);
  Step();
  ASSERT_GT(eraser->eraseLength(), 0);
  ASSERT_FALSE(eraser->isFinish());
  EXPECT_TRUE(MatchesReference(Render(), "scratched_card"));
}

}  // namespace
}  // namespace rendertest
