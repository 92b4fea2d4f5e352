// Loops, kill (by tween and by target, with and without completing), destroyed targets, unscaled
// time, when new tweens first move, and pause / play / restart / goto.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/sequence.h"
#include "engine/tween/tweeners.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Transform;
using tweentest::TweenTest;

class TweenControlTest : public TweenTest {
 protected:
  std::vector<float> XEachFrame(const Transform& t, int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      xs.push_back(t.localPosition().x);
    }
    return xs;
  }
  // A linear local-x tween from 0 to 1 over 0.25 s (two frames).
  std::shared_ptr<engine::Tween> Slide(Transform& t) {
    auto tween = engine::tween::LocalMoveX(t, 1, 0.25f);
    tween->SetEase(Ease::Linear);
    return tween;
  }
  int completes_ = 0, kills_ = 0;
  void Count(engine::Tween& tween) {
    tween.OnComplete([this] { ++completes_; }).OnKill([this] { ++kills_; });
  }
};

TEST_F(TweenControlTest, LoopsRestartYoyoOrBuildOnTheLastLoop) {
  struct Case {
    LoopType type;
    std::vector<float> xs;  // after each frame, three loops of two frames
  } cases[] = {
      {LoopType::Restart, {0.5f, 0, 0.5f, 0, 0.5f, 1}},
      {LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
      {LoopType::Incremental, {0.5f, 1, 1.5f, 2, 2.5f, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Transform& t = Object();
    auto tween = Slide(t);
    tween->SetLoops(3, c.type);
    Count(*tween);
    EXPECT_EQ(XEachFrame(t, 6), c.xs);
    EXPECT_EQ(completes_, 1);
    EXPECT_FALSE(tween->IsActive());
    completes_ = 0;
  }
}

TEST_F(TweenControlTest, AnEndlessLoopNeverCompletesUntilCompletedByHand) {
  Transform& t = Object();
  auto tween = Slide(t);
  tween->SetLoops(-1, LoopType::Yoyo);
  Count(*tween);
  Frames(103);  // half way through its 52nd loop, which plays backwards
  EXPECT_TRUE(tween->IsPlaying());
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.5f);
  EXPECT_EQ(completes_, 0);
  tween->Kill(/*complete=*/true);  // ends the loop it is in: a backwards loop ends at the start
  EXPECT_EQ(t.localPosition().x, 0);
  EXPECT_EQ(completes_, 1);
  EXPECT_EQ(kills_, 1);
}

TEST_F(TweenControlTest, KillByTargetStopsOrCompletesEveryTweenOnIt) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    completes_ = kills_ = 0;
    Transform& t = Object();
    Transform& other = Object("Other");
    auto x = Slide(t);
    auto y = engine::tween::LocalMoveY(t, 5, 1);
    auto spared = Slide(other);
    Count(*x);
    Count(*y);
    Frames(1);
    // The object finds the tweens of its transform.
    EXPECT_TRUE(Tweens().IsTweening(*t.gameObject()));
    EXPECT_EQ(Tweens().Kill(*t.gameObject(), complete), 2);
    EXPECT_FALSE(x->IsActive());
    EXPECT_FALSE(y->IsActive());
    EXPECT_FALSE(Tweens().IsTweening(t));
    EXPECT_EQ(kills_, 2);
    EXPECT_EQ(completes_, complete ? 2 : 0);
    // Left where they were after one frame, or at their ends.
    EXPECT_FLOAT_EQ(t.localPosition().x, complete ? 1 : 0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().y, complete ? 5 : 5 * engine::EaseValue(engine::kDefaultEase, 0.125f));
    const engine::Vector3 left = t.localPosition();
    Frames(4);
    EXPECT_EQ(t.localPosition(), left);  // nothing moves it any more
    EXPECT_EQ(other.localPosition().x, 1);
    EXPECT_FALSE(spared->IsActive());
  }
}

TEST_F(TweenControlTest, ADestroyedTargetStopsItsTweenAndTheRestOfASequenceGoesOn) {
  Transform& doomed = Object("Doomed");
  Transform& survivor = Object("Survivor");
  auto alone = Slide(doomed);
  Count(*alone);
  auto in_sequence = Slide(doomed);
  auto sequence = engine::tween::NewSequence();
  sequence->Join(in_sequence).Join(Slide(survivor));
  Frames(1);
  engine::Destroy(doomed.gameObject());
  Frames(3);  // the object's storage goes at the end of the first of these frames
  EXPECT_FALSE(alone->IsActive());
  EXPECT_FALSE(in_sequence->IsActive());
  EXPECT_EQ(kills_, 1);
  EXPECT_EQ(completes_, 0);
  EXPECT_EQ(survivor.localPosition().x, 1);
  EXPECT_FALSE(sequence->IsActive());  // it completed
  EXPECT_EQ(alone->target(), nullptr);
}

TEST_F(TweenControlTest, UnscaledTweensPlayOnWhileTheTimeScaleIsZero) {
  Transform& scaled = Object("Scaled");
  Transform& unscaled = Object("Unscaled");
  auto frozen = Slide(scaled);
  Slide(unscaled)->SetUnscaledTime(true);
  engine_->time().timeScale = 0;
  Frames(2);
  EXPECT_EQ(unscaled.localPosition().x, 1);
  EXPECT_EQ(scaled.localPosition().x, 0);
  EXPECT_TRUE(frozen->IsPlaying());
  engine_->time().timeScale = 2;
  Frames(1);
  EXPECT_EQ(scaled.localPosition().x, 1);
}

// Makes a tween in its Update: that tween first moves in the next frame's step 6.
class TweenMaker : public engine::Component {
  ENGINE_COMPONENT("Tests.TweenMaker")
 public:
  std::shared_ptr<engine::Tween> made;

 protected:
  void Update() override {
    if (made) return;
    made = engine::tween::LocalMoveX(*transform(), 1, 0.25f);
    made->SetEase(Ease::Linear);
  }
};

TEST_F(TweenControlTest, ATweenMadeDuringAFrameFirstMovesInTheNextFrame) {
  Transform& t = Object();
  auto* maker = t.gameObject()->AddComponent<TweenMaker>();
  Frames(1);
  ASSERT_TRUE(maker->made);
  EXPECT_EQ(t.localPosition().x, 0);
  // One made by a callback in step 6 waits for the next frame too.
  std::shared_ptr<engine::Tween> follow_up;
  maker->made->OnComplete([&] { follow_up = engine::tween::LocalMoveX(t, 0, 0.25f); });
  Frames(2);
  EXPECT_EQ(t.localPosition().x, 1);
  ASSERT_TRUE(follow_up);
  EXPECT_TRUE(follow_up->IsPlaying());
  Frames(1);
  EXPECT_LT(t.localPosition().x, 1);
}

TEST_F(TweenControlTest, PauseGotoRestartAndAReplacedOnComplete) {
  Transform& t = Object();
  auto tween = Slide(t);
  tween->SetAutoKill(false);
  int first = 0, second = 0, updates = 0;
  tween->OnComplete([&] { ++first; });
  tween->OnComplete([&] { ++second; });  // replaces the first
  tween->OnUpdate([&] { ++updates; });

  tween->Goto(0.125f);  // shown at once, paused, no callbacks
  EXPECT_EQ(t.localPosition().x, 0.5f);
  EXPECT_FALSE(tween->IsPlaying());
  Frames(2);
  EXPECT_EQ(t.localPosition().x, 0.5f);
  tween->Play();
  Frames(1);
  EXPECT_EQ(t.localPosition().x, 1);
  EXPECT_TRUE(tween->IsComplete());
  EXPECT_TRUE(tween->IsActive());  // no auto-kill: it stays to be played again
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  tween->Play();  // a complete tween stays complete
  EXPECT_FALSE(tween->IsPlaying());
  tween->Restart();
  EXPECT_EQ(t.localPosition().x, 0);
  Frames(2);
  EXPECT_EQ(second, 2);

  tween->Goto(0);
  tween->Pause();
  EXPECT_EQ(t.localPosition().x, 0);
  tween->Kill();
  tween->Play();
  Frames(2);
  EXPECT_EQ(t.localPosition().x, 0);  // a killed tween never moves again
}

// The step reaches for on-update only while one is set: setting, replacing from inside the callback,
// clearing and setting again each take effect from the next frame that moves the tween.
TEST_F(TweenControlTest, OnUpdateFollowsItsSlotBeingReplacedClearedAndSetAgain) {
  Transform& t = Object();
  auto tween = engine::tween::LocalMoveX(t, 1, 10);
  int first = 0, second = 0, third = 0;
  tween->OnUpdate([&] {
    if (++first == 2) tween->OnUpdate([&] { ++second; });
  });
  Frames(3);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);

  tween->OnUpdate(nullptr);
  Frames(2);
  EXPECT_EQ(second, 1);
  EXPECT_GT(t.localPosition().x, 0);  // it moved on without one

  tween->OnUpdate([&] { ++third; });
  Frames(2);
  EXPECT_EQ(third, 2);
}

}  // namespace
