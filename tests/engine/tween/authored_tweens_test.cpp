// Tweens authored in object templates: an AnimationTween's list played together or by id, and a
// PathTween playing on start with its events.
#include <gtest/gtest.h>

#include "engine/content/object_template.h"
#include "engine/core/component_registry.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/animation_tween.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/register_tween_components.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

using engine::Vector3;
using tweentest::TweenTest;

class AuthoredTweenTest : public TweenTest {
 protected:
  AuthoredTweenTest() {
    engine::RegisterEngineComponents();
    engine::RegisterTweenComponents();
  }
  engine::GameObject* Instantiate(const std::string& text) {
    auto tpl = engine::ObjectTemplate::Parse(text);
    EXPECT_TRUE(tpl) << tpl.message();
    return tpl ? (*tpl)->Instantiate() : nullptr;
  }
};

TEST_F(AuthoredTweenTest, AnAnimationTweenPlaysItsListTogetherOrById) {
  engine::GameObject* panel = Instantiate(R"({"name": "Panel", "rect": true,
    "components": [{"type": "AnimationTween", "tweens": [
      {"id": "slide", "tween": "LocalMoveX", "to": 40, "duration": 0.25, "ease": "Linear"},
      {"id": "grow", "tween": "SizeDelta", "to": [301, 80], "duration": 0.5, "snapping": true,
       "autoPlay": false, "loops": 2, "loopType": "Yoyo"},
      {"id": "spin", "tween": "Wobble", "to": 1}]}]})");
  ASSERT_NE(panel, nullptr);
  // The unknown kind is left out, with a word.
  ASSERT_EQ(log_->Messages(engine::LogKind::Warning).size(), 1u);
  EXPECT_NE(log_->Messages(engine::LogKind::Warning)[0].find("Wobble"), std::string::npos);
  auto* list = panel->GetComponent<engine::AnimationTween>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->entries().size(), 2u);
  auto* rect = dynamic_cast<engine::RectTransform*>(panel->transform());

  Frames(2);  // Start makes the tweens in frame 1; "slide" plays from frame 2
  EXPECT_EQ(panel->transform()->localPosition().x, 20);
  EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{100, 100}));  // not played on its own
  list->Play("grow");
  Frames(4);
  EXPECT_EQ(panel->transform()->localPosition().x, 40);
  EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{301, 80}));  // the yoyo's turning point
  EXPECT_TRUE(list->IsPlaying());
  Frames(4);
  EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{100, 100}));
  EXPECT_FALSE(list->IsPlaying());

  // Both were kept (no auto-kill): playing again starts each from its start value.
  panel->transform()->SetLocalPosition({0, 0, 0});
  list->Play();
  Frames(1);
  EXPECT_EQ(panel->transform()->localPosition().x, 20);
  std::shared_ptr<engine::Tween> slide = list->GetTween("slide");
  ASSERT_TRUE(slide);
  EXPECT_NE(slide->Describe().find("LocalMoveX(target = Panel"), std::string::npos) << slide->Describe();

  engine::Destroy(list);
  Frames(1);
  EXPECT_FALSE(slide->IsActive());  // the list's tweens go with it
}

TEST_F(AuthoredTweenTest, APathTweenPlaysOnStartThroughItsWaypointsWithItsEvents) {
  engine::GameObject* body = Instantiate(R"({"name": "Body", "transform": {"position": [0, 0, 0]},
    "components": [{"type": "PathTween", "waypoints": [[4, 0, 0], [4, 0, 4], "bad", [0, 0, 4]], "duration": 1,
      "pathType": "Linear", "closed": true, "hasOnComplete": true}]})");
  ASSERT_NE(body, nullptr);
  auto* path = body->GetComponent<engine::PathTween>();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->waypoints.size(), 3u);
  EXPECT_TRUE(path->hasOnComplete);
  EXPECT_FALSE(path->hasOnPlay);
  int played = 0, completed = 0;
  path->onPlay.AddListener([&] { ++played; });
  path->onComplete.AddListener([&] { ++completed; });

  Frames(4);  // made in frame 1, moving from frame 2: 3 of 8 frames round a square of 16 units
  EXPECT_EQ(played, 1);
  EXPECT_TRUE(engine::ApproxEqual(body->transform()->position(), {4, 0, 2}));
  Frames(5);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(engine::ApproxEqual(body->transform()->position(), {0, 0, 0}));  // closed: back at the start
}

}  // namespace
