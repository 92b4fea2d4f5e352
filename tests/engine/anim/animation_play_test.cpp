// Animation: playing states frame by frame, the events time passes, wrap modes, layers and fades.
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "tests/engine/anim/animation_fixture.h"

namespace {

using animtest::AnimationTest;
using animtest::kDt;
using engine::WrapMode;
using Marks = std::vector<std::string>;

// Destroys its object at the first event it gets; counts the events it got where the test can read
// them after the object's storage went.
class Destroyer : public engine::Component, public engine::AnimationEventReceiver {
  ENGINE_COMPONENT("Tests.Destroyer")

 public:
  bool OnAnimationEvent(const engine::AnimationEvent&) override {
    ++*calls;
    engine::Destroy(gameObject());
    return true;
  }
  int* calls = nullptr;
};

TEST_F(AnimationTest, ALongFrameDeliversEveryEventItPassedInOrderAndAnEndEventWhenItStops) {
  engine::Animation& animation = Animated();
  animation.AddClip(Clip("Open", 1, WrapMode::Once, {0, 0.25f, 0.5f, 1}), "Open");
  ASSERT_TRUE(animation.Play("Open"));
  Frames(1, 0.5f);  // the start and everything up to 0.5, inclusive
  EXPECT_EQ(events_->seen, (Marks{"0.000", "0.250", "0.500"}));
  EXPECT_TRUE(animation.IsPlaying("Open"));
  Frames(1, 5);  // far past the end: the event at the length, then the clip stops posed at its end
  EXPECT_EQ(events_->seen, (Marks{"0.000", "0.250", "0.500", "1.000"}));
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_EQ(X(), 1);
  Frames(2);
  EXPECT_EQ(events_->seen.size(), 4u);  // nothing more once stopped
}

TEST_F(AnimationTest, PlayingInReverseReachesTheEventAtZeroAndStops) {
  engine::Animation& animation = Animated();
  animation.AddClip(Clip("Open", 1, WrapMode::Once, {0, 0.5f, 1}), "Open");
  engine::AnimationState* state = animation.GetState("Open");
  state->SetSpeed(-1);
  state->SetTime(0.75f);
  animation.Play("Open");
  Frames(2);  // 0.75 -> 0.5
  EXPECT_EQ(events_->seen, (Marks{"0.500"}));
  EXPECT_EQ(X(), 0.5f);
  Frames(4);
  EXPECT_EQ(events_->seen, (Marks{"0.500", "0.000"}));
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_EQ(X(), 0);
}

TEST_F(AnimationTest, ALoopFiresItsEventsEveryCycleAndKeepsPlaying) {
  engine::Animation& animation = Animated();
  animation.AddClip(Clip("Spin", 0.5f, WrapMode::Loop, {0.25f}), "Spin");
  animation.Play("Spin");
  Frames(1, 1.25f);  // two and a half cycles in one frame
  EXPECT_EQ(events_->seen, (Marks{"0.250", "0.250", "0.250"}));
  EXPECT_TRUE(animation.IsPlaying("Spin"));
  EXPECT_EQ(X(), 0.25f);  // 1.25 s into a 0.5 s loop
  EXPECT_EQ(animation.GetState("Spin")->time(), 1.25f);
}

TEST_F(AnimationTest, PingPongTurnsAtTheEndsWithoutFiringATurningEventTwice) {
  engine::Animation& animation = Animated();
  animation.AddClip(Clip("Sway", 1, WrapMode::PingPong, {0.5f, 1}), "Sway");
  animation.Play("Sway");
  Frames(1, 1.75f);  // up through 0.5 and 1, back down to 0.25
  EXPECT_EQ(events_->seen, (Marks{"0.500", "1.000", "0.500"}));
  EXPECT_EQ(X(), 0.25f);
}

TEST_F(AnimationTest, OnceStopsAtItsEndWhileClampForeverHoldsTheLastPoseAndKeepsPlaying) {
  struct Case {
    WrapMode mode;
    bool playing_after;
  };
  for (const Case& c : {Case{WrapMode::Once, false}, Case{WrapMode::ClampForever, true}}) {
    engine::Animation& animation = Animated();
    animation.AddClip(Clip("Fall", 0.5f, c.mode, {0.5f}), "Fall");
    animation.Play("Fall");
    Frames(8);
    EXPECT_EQ(animation.isPlaying(), c.playing_after) << engine::WrapModeName(c.mode);
    EXPECT_EQ(X(), 0.5f) << engine::WrapModeName(c.mode);
    EXPECT_EQ(events_->seen, (Marks{"0.500"})) << engine::WrapModeName(c.mode);  // the end fires once
  }
}

TEST_F(AnimationTest, ASpeedOfZeroHoldsThePoseAndFiresNothing) {
  engine::Animation& animation = Animated();
  animation.AddClip(Clip("Open", 1, WrapMode::Once, {0.5f}), "Open");
  engine::AnimationState* state = animation.GetState("Open");
  state->SetSpeed(0);
  state->SetTime(0.5f);
  animation.Play("Open");
  Frames(4);
  EXPECT_TRUE(events_->seen.empty());
  EXPECT_EQ(X(), 0.5f);
  EXPECT_TRUE(animation.isPlaying());
}

TEST_F(AnimationTest, PlayStopsTheOtherClipsOfItsLayerOnly) {
  engine::Animation& animation = Animated();
  animation.AddClip(Clip("Walk", 1, WrapMode::Loop), "Walk");
  animation.AddClip(Clip("Run", 1, WrapMode::Loop), "Run");
  animation.AddClip(Clip("Wave", 1, WrapMode::Loop), "Wave");
  animation.GetState("Wave")->SetLayer(1);
  animation.Play("Walk");
  animation.Play("Wave");
  Frames(2);
  animation.Play("Run");
  EXPECT_FALSE(animation.IsPlaying("Walk"));
  EXPECT_EQ(animation.GetState("Walk")->time(), 0);  // stopped means rewound
  EXPECT_TRUE(animation.IsPlaying("Run"));
  EXPECT_TRUE(animation.IsPlaying("Wave"));
  EXPECT_FALSE(animation.Play("Missing"));
}

TEST_F(AnimationTest, CrossFadeRampsTheWeightsOverTheFadeAndBlendsThePose) {
  engine::Animation& animation = Animated();
  // Two clips that hold x at 0 and at 8: the pose is 8 × the incoming weight.
  auto still = [](const char* name, float x) {
    auto clip = std::make_shared<engine::AnimationClip>(name, 1, 30.0f, WrapMode::Loop);
    clip->AddCurve(engine::AnimationCurve("", engine::CurveProperty::LocalPositionX, {{0, x, {}, {}, {}}}));
    return clip;
  };
  animation.AddClip(still("Idle", 0), "Idle");
  animation.AddClip(still("Jump", 8), "Jump");
  animation.Play("Idle");
  Frames(1);
  animation.CrossFade("Jump", 0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(animation.GetState("Jump")->weight(), 0.25f);
  EXPECT_FLOAT_EQ(animation.GetState("Idle")->weight(), 0.75f);
  EXPECT_FLOAT_EQ(X(), 2);
  Frames(3);
  EXPECT_FLOAT_EQ(animation.GetState("Jump")->weight(), 1);
  EXPECT_FALSE(animation.IsPlaying("Idle"));  // faded out: stopped
  EXPECT_FLOAT_EQ(X(), 8);
}

TEST_F(AnimationTest, AnEventNoComponentHandlesLogsOneWarningNamingFunctionAndObject) {
  engine::Animation& animation = Animated("Chest");
  auto clip = Clip("Open", 0.5f, WrapMode::Once);
  clip->AddEvent({0.25f, "Sparkle", "", 0, 0});
  animation.AddClip(clip, "Open");
  animation.Play("Open");
  Frames(4);
  const auto warnings = log_->Messages(engine::LogKind::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Sparkle"), std::string::npos);
  EXPECT_NE(warnings[0].find("Chest"), std::string::npos);
}

TEST_F(AnimationTest, AReceiverMayDestroyTheObjectWhileEventsAreDelivered) {
  // The rest of the frame's events are dropped once the object is gone.
  engine::Animation& animation = Animated();
  int calls = 0;
  object_->AddComponent<Destroyer>()->calls = &calls;
  animation.AddClip(Clip("Open", 1, WrapMode::Once, {0.25f, 0.5f}), "Open");
  animation.Play("Open");
  engine::Ref<engine::GameObject> door(object_);
  Frames(1, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(door);
  Frames(2);  // the storage went at the end of that frame; nothing touches it after
}

TEST_F(AnimationTest, TheFramesScaledTimeDrivesTheStatesTimesTheirSpeed) {
  engine::Animation& animation = Animated();
  animation.AddClip(Clip("Open", 4, WrapMode::Once), "Open");
  animation.GetState("Open")->SetSpeed(2);
  animation.Play("Open");
  engine_->time().timeScale = 0.5f;
  Frames(4);
  EXPECT_EQ(X(), 4 * kDt * 0.5f * 2);
}

}  // namespace
