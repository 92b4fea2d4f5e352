// Interface images naming "<atlas>/<sprite>": the atlas is asked for through the late-bound atlas
// requests, and its sprites draw as their atlas gives them, sliced where they have a border.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/content/sprite_atlas.h"
#include "engine/content/sprite_atlas_requests.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "tests/engine/render/capture_reference.h"
#include "tests/engine/render/capture_scene.h"

namespace rendertest {
namespace {

// The nine-slice picture twice side by side: "panel" the left copy with its border, "flat" the right
// copy without one.
constexpr const char* kAtlasText = R"({ "texture": "Assets/Res/UI/Panels.png", "sprites": {
    "panel": { "rect": [0, 0, 12, 12], "border": [4, 4, 4, 4] },
    "flat": [12, 0, 12, 12] } })";

// Builds a new atlas on each call from a picture made in memory. The loader passed to Parse
// ignores the path it is given, so the texture named in the text is never read from disk.
std::shared_ptr<engine::SpriteAtlas> PanelsAtlas() {
  auto picture = std::make_shared<engine::Texture>(24, 12);
  const auto nine = NineSliceTexture();
  for (int y = 0; y < 12; ++y) {
    // x % 12 repeats the 12-pixel-wide picture, so columns 0 to 11 and 12 to 23 are equal and both
    // sprite rectangles show the same pixels. Any difference in drawing then comes from the
    // border.
    for (int x = 0; x < 24; ++x) picture->SetPixel32(x, y, nine->GetPixel32(x % 12, y));
  }
  auto atlas = engine::SpriteAtlas::Parse(kAtlasText, [&](const std::string&, std::string*) { return picture; });
  EXPECT_TRUE(atlas) << atlas.message();
  // A failed parse is recorded as a test failure, and the caller gets null instead of a
  // dereferenced error.
  return atlas ? *atlas : nullptr;
}

// Answers atlas requests as the test says: at once, or kept for later.
class CaptureAtlasSprite : public CaptureScene {
 protected:
  CaptureAtlasSprite() {
    subscription_ = engine::SpriteAtlasRequests::Subscribe([this](const std::string& name, const auto& deliver) {
      requested_.push_back(name);
      if (answer_at_once_) {
        deliver(name == "Panels" ? PanelsAtlas() : nullptr);
      } else {
        // Keeps the callback itself, so the test can answer long after this handler has returned.
        pending_.push_back(deliver);
      }
    });
  }
  // The handler holds this and writes to the members below, so it must be unsubscribed before they
  // are destroyed; a destructor's body runs before that happens.
  ~CaptureAtlasSprite() override { engine::SpriteAtlasRequests::Unsubscribe(subscription_); }

  int subscription_ = 0;
  // Read on every request, so a test that wants late answers must clear it before it adds the
  // interface.
  bool answer_at_once_ = true;
  std::vector<std::string> requested_;
  std::vector<engine::SpriteAtlasRequests::Deliver> pending_;
};

constexpr const char* kPanels = R"({ "name": "Ui", "rect": true, "components": [ {"type": "Canvas"} ], "children": [
    { "name": "Sliced", "transform": {"anchoredPosition": [-22, 8], "sizeDelta": [44, 36]},
      "components": [ {"type": "Image", "sprite": "Panels/panel"} ] },
    { "name": "Stretched", "transform": {"anchoredPosition": [24, 8], "sizeDelta": [36, 36]},
      "components": [ {"type": "Image", "sprite": "Panels/flat"} ] },
    { "name": "Missing", "transform": {"anchoredPosition": [0, -22], "sizeDelta": [40, 10]},
      "components": [ {"type": "Image", "sprite": "Panels/none", "color": [0.5, 0.5, 0.5, 1]} ] } ] })";

TEST_F(CaptureAtlasSprite, TemplateImagesDrawTheirAtlasSpritesSlicedByTheAtlasBorder) {
  AddInterface(kPanels);
  // Each image asks for itself, even though all three name the same atlas, and the request carries
  // just the part before the slash. "Panels/none" is asked for too, since a missing sprite cannot
  // be known before the atlas is there.
  EXPECT_EQ((std::vector<std::string>{"Panels", "Panels", "Panels"}), requested_);
  EXPECT_TRUE(MatchesReference(Render(), "atlas_sprites"));
}

TEST_F(CaptureAtlasSprite, ScriptNamedAndLateSpritesDrawOnceDeliveredAndStaleDeliveriesAreDropped) {
  answer_at_once_ = false;
  AddInterface(kPanels);
  const engine::RgbaImage before = Render();
  auto* stretched = engine::GameObject::Find("Stretched")->GetComponent<engine::Image>();
  stretched->SetSprite("Panels/panel");  // a new request; the first one for this image is now stale
  engine::Destroy(engine::GameObject::Find("Missing"));
  // Three requests from the template and one from SetSprite. Destroying "Missing" does not
  // withdraw its request.
  ASSERT_EQ(4u, pending_.size());
  // The request made by SetSprite is last in the list, so the stale one for "flat" is answered
  // first. The callback of the destroyed image is called as well.
  for (const auto& deliver : pending_) deliver(PanelsAtlas());
  EXPECT_EQ(stretched->atlasSprite()->name(), "panel");
  EXPECT_NE(before.pixels, Render().pixels);
}

TEST(SpriteAtlasBorder, BordersMustFitTheirRectangleAndNotBeNegative) {
  auto picture = std::make_shared<engine::Texture>(16, 16);
  // Gives every text a usable texture, so a refusal below has to come from the border. The three
  // are refused for different reasons: 4 + 5 = 9 does not fit in 8, one value is negative, and one
  // list has three values instead of four.
  auto textures = [&](const std::string&, std::string*) { return picture; };
  const char* bad[] = {
      R"({"texture": "t.png", "sprites": {"a": {"rect": [0, 0, 8, 8], "border": [4, 0, 5, 0]}}})",
      R"({"texture": "t.png", "sprites": {"a": {"rect": [0, 0, 8, 8], "border": [0, -1, 0, 0]}}})",
      R"({"texture": "t.png", "sprites": {"a": {"rect": [0, 0, 8, 8], "border": [1, 1, 1]}}})",
  };
  for (const char* text : bad) EXPECT_FALSE(engine::SpriteAtlas::Parse(text, textures)) << text;
  auto good = engine::SpriteAtlas::Parse(
      R"({"texture": "t.png", "sprites": {"a": {"rect": [0, 0, 8, 8], "border": [1, 2, 3, 4]}}})", textures);
  ASSERT_TRUE(good) << good.message();
  const engine::Vector4 border = (*good)->GetSprite("a")->border();
  // Four different values, so a swapped pair of sides would show.
  EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), (std::vector<float>{border.x, border.y, border.z, border.w}));
}

}  // namespace
}  // namespace rendertest
