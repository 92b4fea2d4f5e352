// What the camera renderer draws of the world and in which order, and CaptureCamera's texture.
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/material.h"
#include "engine/render/camera_renderer.h"
#include "tests/engine/render/capture_scene.h"

namespace rendertest {
namespace {

using engine::Color32;

// Renders one or two simple objects at a time and checks single pixels or a count of red ones, so
// no reference pictures are needed. The table tests reuse one scene for all their rows: each row
// adds its objects, renders, then destroys them and steps the engine before the next. Exact
// comparisons work because the colours are flat; the background's 0.2 and 0.4 become 0.2 × 255 =
// 51 and 0.4 × 255 = 102.
constexpr Color32 kBackground{51, 51, 102, 255};  // CaptureScene's camera background, in bytes
constexpr Color32 kRed{255, 0, 0, 255};
constexpr int kCentreX = kWidth / 2, kCentreY = kHeight / 2;

using WorldCapture = CaptureScene;

// change alters a visible quad and its camera in one respect, and drawn tells whether the quad
// should still cover the screen's centre.
struct VisibilityCase {
  const char* name;
  std::function<void(engine::Camera&, engine::MeshRenderer&)> change;
  bool drawn;
};

TEST_F(WorldCapture, RendererVisibilityFollowsMasksEnabledAndActive) {
  // Rendering layers match when the two masks share a bit: 6 & 4 = 4 draws, 2 & 1 = 0 does not,
  // and a renderer mask of 0 can match nothing. The quad lies at z = 5, so a far plane of 4 cuts
  // it off.
  const VisibilityCase cases[] = {
      {"as made", [](auto&, auto&) {}, true},
      {"layer outside the culling mask", [](auto& c, auto& r) { r.gameObject()->SetLayer(3); c.SetCullingMask(~(1 << 3)); }, false},
      {"culling mask with the layer", [](auto& c, auto& r) { r.gameObject()->SetLayer(3); c.SetCullingMask(1 << 3); }, true},
      {"rendering layers apart", [](auto& c, auto& r) { r.SetRenderingLayerMask(2); c.SetRenderingLayerMask(1); }, false},
      {"rendering layers shared", [](auto& c, auto& r) { r.SetRenderingLayerMask(6); c.SetRenderingLayerMask(4); }, true},
      {"renderer mask zero", [](auto&, auto& r) { r.SetRenderingLayerMask(0); }, false},
      {"renderer disabled", [](auto&, auto& r) { r.SetEnabled(false); }, false},
      {"object inactive", [](auto&, auto& r) { r.gameObject()->SetActive(false); }, false},
      {"behind the camera", [](auto&, auto& r) { r.gameObject()->transform()->SetPosition({0, 0, -5}); }, false},
      {"beyond the far plane", [](auto& c, auto&) { c.SetFarClipPlane(4); }, false},
  };
  for (const VisibilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::MeshRenderer* quad = AddQuad("Quad", {0, 0, 5}, {1, 0, 0, 1});
    // The camera outlives the rows, so whatever an earlier row changed is put back before change
    // runs. -1 has all bits set and lets every layer through.
    camera_->SetCullingMask(-1);
    camera_->SetRenderingLayerMask(0xFFFFFFFFu);
    camera_->SetFarClipPlane(1000);
    c.change(*camera_, *quad);
    EXPECT_EQ(PixelAt(Render(), kCentreX, kCentreY), c.drawn ? kRed : kBackground);
    // A red quad left over from an earlier row would still cover the centre and break the rows
    // that expect the background.
    engine_->Destroy(quad->gameObject());
    Step();
  }
}

// The near quad is red and the far one blue, so the centre pixel tells which was drawn last.
struct OrderCase {
  const char* name;
  float nearZ, farZ;
  int nearOrder, farOrder;
  bool nearOnTop;
};

TEST_F(WorldCapture, FartherRenderersDrawFirstThenBySortingOrder) {
  // In the second row the far quad's order of 10 still loses to distance. The last two rows put
  // both quads at z = 5 and swap the orders; as the quads are created in the same sequence both
  // times, creation order cannot explain both results.
  const OrderCase cases[] = {
      {"nearer on top", 4, 6, 0, 0, true},
      {"distance beats sorting order", 4, 6, 0, 10, true},
      {"equal distance: higher order on top", 5, 5, 1, 0, true},
      {"equal distance: lower order under", 5, 5, 0, 1, false},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::MeshRenderer* near_quad = AddQuad("Near", {0, 0, c.nearZ}, {1, 0, 0, 1});
    engine::MeshRenderer* far_quad = AddQuad("Far", {0, 0, c.farZ}, {0, 0, 1, 1});
    near_quad->SetSortingOrder(c.nearOrder);
    far_quad->SetSortingOrder(c.farOrder);
    // The parentheses are needed because the preprocessor does not group by braces: the commas in
    // Color32{0, 0, 255, 255} would otherwise split the macro's arguments.
    EXPECT_EQ(PixelAt(Render(), kCentreX, kCentreY), (c.nearOnTop ? kRed : Color32{0, 0, 255, 255}));
    engine_->Destroy(near_quad->gameObject());
    engine_->Destroy(far_quad->gameObject());
    Step();
  }
}

int CountRed(const engine::RgbaImage& image) {
  int count = 0;
  // The comparison adds 1 or 0. The background has a red value of 51, below the threshold, so it
  // is not counted.
  for (size_t i = 0; i < image.pixels.size(); i += 4) count += image.pixels[i] > 128 && image.pixels[i + 2] < 128;
  return count;
}

// A unit quad covers half the view's height in both projections: the orthographic view is 2 units
// tall, and the perspective one (60 degrees) is 2 units tall at the distance √3.
TEST_F(WorldCapture, QuadsProjectThroughTheCamera) {
  // Half of 60 degrees gives tan 30° × √3 = 1, equal to the orthographic size. Distance does not
  // change an orthographic picture, so one position serves both checks.
  AddQuad("Quad", {0, 0, 1.7320508f}, {1, 0, 0, 1});
  EXPECT_EQ(CountRed(Render()), 32 * 32);
  camera_->SetOrthographic(false);
  camera_->SetFieldOfView(60);
  EXPECT_EQ(CountRed(Render()), 32 * 32);
}

TEST_F(WorldCapture, MeshQuadTakesItsPropertyBlockOverItsMaterial) {
  engine::MeshRenderer* quad = AddQuad("Quad", {0, 0, 5}, {1, 0, 0, 1});
  engine::MaterialPropertyBlock block;
  block.SetTexture("_MainTex", Solid(2, 2, {0, 255, 0, 255}));
  quad->SetPropertyBlock(block);
  // Textured by the block's texture, tinted by the material's red: green × red is black.
  EXPECT_EQ(PixelAt(Render(), kCentreX, kCentreY), (Color32{0, 0, 0, 255}));
  // The block still holds the green texture. Its white now takes the place of the material's red
  // as the tint, so the green comes through unchanged.
  block.SetColor("_Color", {1, 1, 1, 1});
  quad->SetPropertyBlock(block);
  EXPECT_EQ(PixelAt(Render(), kCentreX, kCentreY), (Color32{0, 255, 0, 255}));
}

TEST_F(WorldCapture, SpriteRendererFlipsMirrorTheSprite) {
  auto texture = Solid(2, 1, {255, 0, 0, 255});
  texture->SetPixel32(1, 0, {0, 0, 255, 255});  // red left half, blue right half
  auto* sprite = engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
  sprite->gameObject()->transform()->SetPosition({0, 0, 5});
  sprite->gameObject()->transform()->SetLocalScale({100, 100, 1});  // 2 × 1 world units
  sprite->SetSprite(engine::Sprite::WholeTexture(texture));
  // Pixel 30 is inside the left half, 16 to 47, and well away from the seam at 48, so it shows one
  // texel's colour before and after the flip.
  EXPECT_EQ(PixelAt(Render(), 30, kCentreY), kRed);  // the sprite spans x 16..79
  sprite->SetFlipX(true);
  EXPECT_EQ(PixelAt(Render(), 30, kCentreY), (Color32{0, 0, 255, 255}));
}

TEST_F(WorldCapture, CaptureCameraCopiesTheRectAsAnOpaqueTexture) {
  // The quad spans world x -1.5 to -0.5. At 32 pixels per unit from the centre at 48, that is 48 -
  // 48 = 0 up to 48 - 16 = 32, with 32 itself outside.
  AddQuad("Quad", {-1.0f, -0.5f, 5}, {1, 0, 0, 1});  // screen pixels x 0..31, y 0..31
  // A target is set first so that the null check further down shows that CaptureCamera leaves the
  // camera without one.
  camera_->SetTargetTexture(std::make_shared<engine::Texture>(4, 4));
  // The fractional width is cut, not rounded: 20.9 gives 20 columns. Texel (x, y) holds screen
  // pixel (20 + x, 24 + y), which places the quad's corner at texel (11, 7).
  std::shared_ptr<engine::Texture> shot = engine::CaptureCamera(*camera_, engine::Rect{20, 24, 20.9f, 16});
  ASSERT_EQ(shot->width(), 20);
  ASSERT_EQ(shot->height(), 16);
  EXPECT_EQ(shot->format(), engine::TextureFormat::RGB24);
  EXPECT_EQ(shot->GetPixel32(0, 0), kRed);                       // screen (20, 24)
  EXPECT_EQ(shot->GetPixel32(11, 7), kRed);                      // screen (31, 31)
  EXPECT_EQ(shot->GetPixel32(12, 7), kBackground);               // screen (32, 31)
  EXPECT_EQ(shot->GetPixel32(0, 8), kBackground);                // screen (20, 32)
  EXPECT_EQ(camera_->targetTexture(), nullptr);

  // On the 96 × 64 screen this rectangle has just 6 columns and 4 rows of picture. Texel (9, 9)
  // would be screen (99, 69), and texels outside the screen are expected to be opaque black.
  std::shared_ptr<engine::Texture> off_screen = engine::CaptureCamera(*camera_, engine::Rect{90, 60, 10, 10});
  EXPECT_EQ(off_screen->GetPixel32(0, 0), kBackground);
  EXPECT_EQ(off_screen->GetPixel32(9, 9), (Color32{0, 0, 0, 255}));
  // A negative width still gives a texture, with a width of 0, and not null.
  EXPECT_EQ(engine::CaptureCamera(*camera_, engine::Rect{0, 0, -5, 10})->width(), 0);
}

}  // namespace
}  // namespace rendertest
