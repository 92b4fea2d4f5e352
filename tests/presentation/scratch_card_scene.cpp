/*
 * Builds the card scene from the canvas down to the eraser, and turns a tap into mouse input
 * spread over frames, so that a test can make a card and then scratch it through the normal input
 * path.
 */
#include "tests/presentation/scratch_card_scene.h"

#include "engine/core/rect_transform.h"
#include "engine/render/canvas_painter_sprites.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"

namespace scratchtest {

Common::Utils::ColorEraser* ScratchCardTest::MakeCard(int width, int height, int brush) {
  engine_->screen().SetSize(kScreenWidth, kScreenHeight);
  engine::GameObject* ui = engine::GameObject::Create("Ui", /*rect=*/true);
  ui->SetTag(Common::Utils::ColorEraser::TAG_CANVAS_UI);
  ui->AddComponent<engine::Canvas>();
  card_ = engine::GameObject::Create("Card", /*rect=*/true);
  card_->transform()->SetParent(ui->transform(), false);
  static_cast<engine::RectTransform*>(card_->transform())
      ->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
  // The sprite is registered before the image asks for it by name.
  engine::InterfaceSprites::Current().Set(
      "card", engine::Sprite::WholeTexture(std::make_shared<engine::Texture>(width, height)));
  card_->AddComponent<engine::Image>()->SetSprite("card");
  eraser_ = card_->AddComponent<Common::Utils::ColorEraser>();
  // Set before the step in which the eraser starts.
  eraser_->brushScale = brush;
  Step();
  return eraser_;
}

void ScratchCardTest::Tap(engine::Vector2 p) {
  auto& feed = engine_->input().feed();
  feed.MoveMouse(p);
  feed.MouseDown(0);
  // The first step takes the press, the second holds it, and the release gets a frame of its own.
  Step();
  Step();
  feed.MouseUp(0);
  Step();
}

}  // namespace scratchtest
