// Small scenes drawn by the camera renderer, compared pixel for pixel with the pictures in
// tests/fixtures/render/ (see capture_reference.h for regenerating them).
#include <gtest/gtest.h>

#include "engine/content/texture.h"
#include "engine/render/canvas_painter_sprites.h"
#include "tests/engine/render/capture_reference.h"
#include "tests/engine/render/capture_scene.h"

namespace rendertest {
namespace {

using engine::Color32;

// Builds small interface and world scenes on CaptureScene, renders each through a camera and hands
// the picture to MatchesReference under its own reference name. Interface scenes come from
// template text, while the overlay scene is put together from cameras and renderers in code.
// Expected results live in the reference pictures, so a change to a position, size or colour here
// also calls for a new reference.
std::shared_ptr<engine::Sprite> SlicedPanel() {
  return std::make_shared<engine::Sprite>(NineSliceTexture(), engine::Rect{0, 0, 12, 12}, engine::Vector2{0.5f, 0.5f},
                                          engine::Vector4{4, 4, 4, 4});
}

using CaptureReference = CaptureScene;

TEST_F(CaptureReference, ImagesSlicedFilledAndWithoutTexture) {
  auto& sprites = engine::InterfaceSprites::Current();
  // These names are what the "sprite" fields in the template refer to. "no such sprite" is not
  // among them, so the Unknown image covers a name without an entry, while "untextured" covers a
  // sprite that exists but has a null texture.
  sprites.Set("panel", SlicedPanel());
  sprites.Set("plain", std::make_shared<engine::Sprite>(Solid(4, 4, {250, 250, 250, 255}), engine::Rect{0, 0, 4, 4}));
  sprites.Set("untextured", std::make_shared<engine::Sprite>(nullptr, engine::Rect{0, 0, 4, 4}));
  // Panel leaves room between its 4-pixel borders for stretched edges and a centre. Tiny is 6 wide
  // while its two borders ask for 4 + 4 = 8, so it covers the case where the borders do not fit.
  AddInterface(R"({ "name": "Ui", "rect": true, "components": [ {"type": "Canvas"} ], "children": [
    { "name": "Panel", "transform": {"anchoredPosition": [-16, 12], "sizeDelta": [56, 28]},
      "components": [ {"type": "Image", "sprite": "panel"} ] },
    { "name": "Tiny", "transform": {"anchoredPosition": [32, 12], "sizeDelta": [6, 6]},
      "components": [ {"type": "Image", "sprite": "panel"} ] },
    { "name": "Bar", "transform": {"anchoredPosition": [0, -10], "sizeDelta": [80, 8]},
      "components": [ {"type": "Image", "sprite": "plain", "color": [1, 0.5, 0, 1], "fillAmount": 0.25} ] },
    { "name": "Bare", "transform": {"anchoredPosition": [-24, -24], "sizeDelta": [16, 8]},
      "components": [ {"type": "Image", "sprite": "untextured", "color": [0, 1, 1, 1]} ] },
    { "name": "Unknown", "transform": {"anchoredPosition": [24, -24], "sizeDelta": [16, 8]},
      "components": [ {"type": "Image", "sprite": "no such sprite", "color": [1, 0, 1, 0.5]} ] } ] })");
  EXPECT_TRUE(MatchesReference(Render(), "images"));
}

TEST_F(CaptureReference, MasksClipTheirChildren) {
  // Each child reaches outside its parent, so clipping shows in the picture. Masked spans x -40 to
  // -8 and its child -24 to 0, which is 8 units too far right, and likewise 8 too high. The child
  // of Rect sticks out 8 units to the left and 8 below. In NoShape the image that would give the
  // mask its shape is disabled, and the child is 40 wide in a parent of 16.
  AddInterface(R"({ "name": "Ui", "rect": true, "components": [ {"type": "Canvas"} ], "children": [
    { "name": "Masked", "transform": {"anchoredPosition": [-24, 8], "sizeDelta": [32, 32]},
      "components": [ {"type": "Image", "color": [1, 1, 1, 1]}, {"type": "Mask"} ],
      "children": [ { "name": "Spill", "transform": {"anchoredPosition": [12, 12], "sizeDelta": [24, 24]},
                      "components": [ {"type": "Image", "color": [1, 0, 0, 1]} ] } ] },
    { "name": "Rect", "transform": {"anchoredPosition": [24, 8], "sizeDelta": [32, 32]},
      "components": [ {"type": "RectMask2D"} ],
      "children": [ { "name": "Spill", "transform": {"anchoredPosition": [-12, -12], "sizeDelta": [24, 24]},
                      "components": [ {"type": "Image", "color": [0, 1, 0, 1]} ] } ] },
    { "name": "NoShape", "transform": {"anchoredPosition": [0, -22], "sizeDelta": [16, 12]},
      "components": [ {"type": "Image", "enabled": false}, {"type": "Mask"} ],
      "children": [ { "name": "Spill", "transform": {"sizeDelta": [40, 6]},
                      "components": [ {"type": "Image", "color": [1, 1, 0, 1]} ] } ] } ] })");
  EXPECT_TRUE(MatchesReference(Render(), "masks"));
}

TEST_F(CaptureReference, EnglishAndChineseRichText) {
  // This scene needs more room than the fixture's 96 × 64 screen. Render() uses that fixed size,
  // so the test calls RenderCamera itself, with the same numbers as here; the two must be changed
  // together.
  engine_->screen().SetSize(192, 128);
  // The texts cover a size change within a wrapping paragraph, Chinese glyphs with a bold part,
  // and a lone "<", a stray closer and an unknown tag in Literal.
  AddInterface(R"({ "name": "Ui", "rect": true, "components": [ {"type": "Canvas"} ], "children": [
    { "name": "English", "transform": {"anchoredPosition": [0, 40], "sizeDelta": [180, 40]},
      "components": [ {"type": "Text", "fontSize": 14,
        "text": "Hello <color=#FF4040>red</color> <b>bold</b> <size=20>big</size> <color=#40FF40>and a line that wraps</color>"} ] },
    { "name": "Chinese", "transform": {"anchoredPosition": [0, -8], "sizeDelta": [180, 30]},
      "components": [ {"type": "Text", "fontSize": 20, "color": [1, 0.85, 0.3, 1], "text": "演示游戏 <b>加载中</b>"} ] },
    { "name": "Literal", "transform": {"anchoredPosition": [0, -44], "sizeDelta": [180, 20]},
      "components": [ {"type": "Text", "fontSize": 12, "text": "a < b </i> <unknown>tag"} ] } ] })");
  EXPECT_TRUE(MatchesReference(engine::RenderCamera(*camera_, 192, 128), "text"));
}

// The badge is farther than the floor, yet the overlay camera draws it over the base camera's
// picture, and the overlay's background does not clear that picture.
TEST_F(CaptureReference, OverlayCameraDrawsOverTheBaseWorld) {
  constexpr int kOverlayLayer = 8;
  // The two masks split the layers: this camera leaves out bit 8 (value 256) and the overlay takes
  // that bit alone. If the base camera also saw the badge, the picture would not show which camera
  // drew it.
  camera_->SetCullingMask(~(1 << kOverlayLayer));
  AddQuad("Floor", {-0.4f, 0, 5}, {0.9f, 0.2f, 0.2f, 1});

  // The background is opaque black, so if the overlay did clear, the loss of the floor and the
  // base background would be plain in the picture.
  engine::Camera* overlay = AddCamera("Overlay", {0, 0, 0, 1});
  overlay->SetRenderType(engine::CameraRenderType::Overlay);
  overlay->SetCullingMask(1 << kOverlayLayer);
  // Render() is given camera_ alone, so the overlay gets into the picture through this stack.
  camera_->AddToStack(overlay);
  engine::GameObject* badge = engine::GameObject::Create("Badge");
  badge->SetLayer(kOverlayLayer);
  // The 40 × 30 texture measures 0.4 × 0.3 world units, so the badge spans x 0 to 0.4. The floor
  // ends at x = 0.1, which leaves the badge partly over the floor and partly over the background.
  badge->transform()->SetPosition({0.2f, 0.2f, 8});
  auto* sprite = badge->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::WholeTexture(Solid(40, 30, {60, 220, 255, 255})));
  // At three quarters opacity, a quarter of the base picture still shows through the badge.
  sprite->SetColor({1, 1, 1, 0.75f});
  EXPECT_TRUE(MatchesReference(Render(), "overlay_camera"));
}

}  // namespace
}  // namespace rendertest
