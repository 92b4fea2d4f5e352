// Each tweener reaches its end value in the frame whose time reaches its duration, touching only
// its own property.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/rect_transform.h"
#include "engine/tween/tweeners.h"
#include "engine/ui/widgets.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using tweentest::TweenTest;

// The scene every case starts from: a mover under a parent that is moved and scaled, so world and
// local placement differ, on an interface object with a text.
struct Scene {
  Transform* parent;
  Transform* mover;
  engine::RectTransform* rect;
  engine::Text* text;
};

Scene MakeScene() {
  Scene s;
  s.parent = engine::GameObject::Create("Parent")->transform();
  s.parent->SetPosition({10, 100, 0});
  s.parent->SetLocalScale({2, 2, 2});
  engine::GameObject* object = engine::GameObject::Create("Mover", /*rect=*/true);
  object->transform()->SetParent(s.parent, false);
  object->transform()->SetLocalPosition({1, 2, 3});
  s.mover = object->transform();
  s.rect = dynamic_cast<engine::RectTransform*>(object->transform());
  s.text = object->AddComponent<engine::Text>();
  s.text->SetColor({0.2f, 0.4f, 0.6f, 1});
  return s;
}

TEST_F(TweenTest, TweenersReachTheirEndValuesInTheFrameTheirDurationIsReached) {
  struct Case {
    const char* label;
    std::function<std::shared_ptr<engine::Tween>(Scene&)> make;
    std::function<void(const Scene&)> expect_end;
  } cases[] = {
      {"world position", [](Scene& s) { return engine::tween::Move(*s.mover, {4, -2, 9}, 0.5f); },
       [](const Scene& s) { EXPECT_TRUE(engine::ApproxEqual(s.mover->position(), {4, -2, 9})); }},
      {"world y", [](Scene& s) { return engine::tween::MoveY(*s.mover, 310, 0.5f); },
       [](const Scene& s) {
         EXPECT_FLOAT_EQ(s.mover->position().y, 310);
         EXPECT_FLOAT_EQ(s.mover->position().x, 12);  // 10 + 2 × 1, untouched
         EXPECT_FLOAT_EQ(s.mover->localPosition().z, 3);
       }},
      {"local x", [](Scene& s) { return engine::tween::LocalMoveX(*s.mover, -19, 0.5f); },
       [](const Scene& s) { EXPECT_EQ(s.mover->localPosition(), (Vector3{-19, 2, 3})); }},
      {"local y", [](Scene& s) { return engine::tween::LocalMoveY(*s.mover, 100, 0.5f); },
       [](const Scene& s) { EXPECT_EQ(s.mover->localPosition(), (Vector3{1, 100, 3})); }},
      {"rotation", [](Scene& s) { return engine::tween::Rotate(*s.mover, {0, 90, 30}, 0.5f); },
       [](const Scene& s) { EXPECT_TRUE(engine::ApproxEqual(s.mover->rotation(), Quaternion::Euler(0, 90, 30))); }},
      {"uniform scale", [](Scene& s) { return engine::tween::Scale(*s.mover, 1.5f, 0.5f); },
       [](const Scene& s) { EXPECT_EQ(s.mover->localScale(), (Vector3{1.5f, 1.5f, 1.5f})); }},
      {"size delta", [](Scene& s) { return engine::tween::SizeDelta(*s.rect, {301, 80}, 0.5f, true); },
       [](const Scene& s) { EXPECT_EQ(s.rect->sizeDelta(), (Vector2{301, 80})); }},
      {"text alpha", [](Scene& s) { return engine::tween::Fade(*s.text, 0, 0.5f); },
       [](const Scene& s) {
         EXPECT_EQ(s.text->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Scene scene = MakeScene();
    std::uint64_t completed_in = 0;
    auto tween = c.make(scene);
    tween->OnComplete([&] { completed_in = Frame(); });
    // 0.5 s at 1/50 s a frame: the 25th frame's time reaches it, although 25 float deltas of 0.02
    // sum to a hair less than 0.5.
    const std::uint64_t first = Frame() + 1;
    Step(24, 0.02f);
    EXPECT_EQ(completed_in, 0u);
    EXPECT_TRUE(tween->IsPlaying());
    Step(1, 0.02f);
    EXPECT_EQ(completed_in, first + 24);
    EXPECT_FALSE(tween->IsActive());  // auto-killed as it completed
    c.expect_end(scene);
    Destroy(scene.parent->gameObject());
  }
}

TEST_F(TweenTest, SizeDeltaSnapsEveryValueToWholeUnits) {
  Scene s = MakeScene();
  engine::tween::SizeDelta(*s.rect, {301, 80}, 1, true)->SetEase(engine::Ease::Linear);
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    const Vector2 size = s.rect->sizeDelta();
    EXPECT_EQ(size.x, std::round(size.x));
    EXPECT_EQ(size.y, std::round(size.y));
  }
  EXPECT_EQ(s.rect->sizeDelta(), (Vector2{276, 83}));  // 100 + 201 × 7/8 = 275.9, 100 - 20 × 7/8 = 82.5
}

TEST_F(TweenTest, RotationTurnsTheShortWayRound) {
  Transform& t = Object();
  engine::tween::Rotate(t, {0, 270, 0}, 1)->SetEase(engine::Ease::Linear);
  Frames(4);  // half way
  // From 0 to 270 about y the short way is 90 degrees back, through 315, not forwards through 135.
  EXPECT_TRUE(engine::ApproxEqual(t.rotation(), Quaternion::Euler(0, -45, 0)));
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuadAndTheStartIsReadWhenTheTweenStarts) {
  Transform& t = Object("Mover", {0, 0, 0});
  auto tween = engine::tween::LocalMoveX(t, 10, 0.5f);
  tween->SetDelay(0.25f);
  Frames(1);  // in the delay the mover is moved by something else
  EXPECT_EQ(t.localPosition().x, 0);
  t.SetLocalPosition({4, 0, 0});
  Frames(3);  // starts as the delay ends in frame 2; then half way: 4 + 6 × OutQuad(0.5)
  EXPECT_FLOAT_EQ(t.localPosition().x, 8.5f);
}

}  // namespace
