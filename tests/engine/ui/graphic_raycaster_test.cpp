// Hit tests on canvases: drawing order, canvas sorting order, the canvas scaler, masks, raycast
// targets and what is never hit.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mask.h"
#include "engine/ui/widgets.h"
#include "engine/ui/screen_rect.h"
#include "tests/engine/ui/ui_scene.h"

namespace uitest {
namespace {

using Names = std::vector<std::string>;

TEST_F(UiSceneTest, TheTopmostHitIsTheElementDrawnLastUnderThePoint) {
  struct Case {
    const char* what;
    float x, y;
    const char* top;  // "" for no hit
  };
  const Case cases[] = {
      {"over a button (its text is no raycast target)", 450, 1000, "Button"},
      {"outside every element", 300, 700, ""},
      {"covered by a later sibling", 550, 1000, "CoverBtn"},
      {"a text made a raycast target in its template", 100, 1000, "Caption"},
      {"the higher sorting order canvas on top, though it comes first", 500, 1300, "Popup"},
      {"the lower canvas where the higher one has nothing", 350, 1300, "Banner"},
      {"scaled by the canvas scaler", 900, 1900, "Far"},
      {"where that element would be without the scale", 700, 1450, ""},
      {"a child inside its mask", 580, 400, "Spill"},
      {"the same child outside its mask", 700, 400, ""},
      {"raycastTarget off", 100, 400, ""},
      {"an inactive object", 100, 1600, ""},
      {"a disabled image", 900, 400, ""},
  };
  for (const Case& c : cases) {
    const Names hits = HitsAt(c.x, c.y);
    EXPECT_EQ(hits.empty() ? "" : hits.front(), c.top) << c.what;
  }
}

TEST_F(UiSceneTest, RaycastAllListsEveryHitTopmostFirst) {
  EXPECT_EQ(HitsAt(550, 1000), (Names{"CoverBtn", "Button"}));
  EXPECT_EQ(HitsAt(500, 1300), (Names{"Popup", "Banner"}));
  // An element is one hit however many of its graphics are raycast targets.
  Object("Back/Button")->AddComponent<engine::Text>()->SetRaycastTarget(true);
  EXPECT_EQ(HitsAt(550, 1000), (Names{"CoverBtn", "Button"}));
  // A later canvas of the same sorting order draws over an earlier one.
  Object("Front")->GetComponent<engine::Canvas>()->SetSortingOrder(0);
  EXPECT_EQ(HitsAt(500, 1300), (Names{"Banner", "Popup"}));
}

TEST_F(UiSceneTest, AWholeCanvasDropsOutWithItsRaycasterOrItsObject) {
  Object("Front")->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(HitsAt(500, 1300), (Names{"Banner"}));
  Object("Back")->SetActive(false);
  EXPECT_EQ(HitsAt(500, 1300), (Names{}));
}

TEST_F(UiSceneTest, AMaskCutsToItsGraphicAndWithoutOneCutsNothing) {
  engine::GameObject* window = Object("Back/Window");
  window->GetComponent<engine::RectMask2D>()->SetEnabled(false);
  window->AddComponent<engine::Mask>();
  EXPECT_EQ(HitsAt(700, 400), (Names{"Spill"}));
  window->AddComponent<engine::Image>()->SetRaycastTarget(false);
  EXPECT_EQ(HitsAt(700, 400), (Names{}));
  EXPECT_EQ(HitsAt(580, 400), (Names{"Spill"}));
}

TEST_F(UiSceneTest, ScreenRectanglesFollowAnchorsPivotsAndTheScale) {
  struct Case {
    const char* path;
    engine::Rect pixels;
  };
  const Case cases[] = {
      {"Back", {0, 0, 1000, 2000}},
      {"Back/Button", {400, 900, 200, 200}},
      {"Back/Button/Label", {400, 900, 200, 200}},  // stretched over its parent
      {"Back/Window/Spill", {560, 360, 200, 80}},
  };
  for (const Case& c : cases) {
    std::optional<engine::Rect> rect = engine::ScreenRectOf(*Object(c.path));
    ASSERT_TRUE(rect) << c.path;
    EXPECT_EQ(*rect, c.pixels) << c.path;
  }
  // A pivot moves the rectangle around its anchored position; a local scale sizes it about the pivot.
  auto* button = static_cast<engine::RectTransform*>(Object("Back/Button")->transform());
  button->SetPivot({0, 0});
  button->SetLocalScale({2, 1, 1});
  EXPECT_EQ(*engine::ScreenRectOf(*button->gameObject()), (engine::Rect{500, 1000, 400, 200}));
  EXPECT_FALSE(engine::ScreenRectOf(*Object("EventSystem"))) << "not an interface element";
}

}  // namespace
}  // namespace uitest
