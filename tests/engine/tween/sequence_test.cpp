// Sequences: where appended, joined, inserted tweens, intervals and callbacks land in time, the
// order things happen in, and nested sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/sequence.h"
#include "engine/tween/tweeners.h"
#include "engine/ui/widgets.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::Transform;
using tweentest::TweenTest;

// The tween with linear easing, so positions along it are plain to state.
std::shared_ptr<engine::Tween> Linear(std::shared_ptr<engine::Tween> tween) {
  tween->SetEase(Ease::Linear);
  return tween;
}

class SequenceTest : public TweenTest {
 protected:
  // Records "<what>@<frame>" as things happen.
  std::function<void()> Note(const std::string& what) {
    return [this, what] { events_.push_back(what + "@" + std::to_string(Frame())); };
  }
  std::shared_ptr<engine::Tween> Started(std::shared_ptr<engine::Tween> tween, const std::string& what) {
    tween->OnStart(Note(what));
    return tween;
  }
  std::vector<std::string> events_;
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacksLandWhereTheyArePlaced) {
  // A tip that rises and fades: y to 100 in 0.5 s, with it alpha to 0 in 1 s, then 1 s later a call.
  Transform& tip = Object("Tip");
  auto* label = tip.gameObject()->AddComponent<engine::Text>();
  auto rise = engine::tween::LocalMoveY(tip, 100, 0.5f);
  auto fade = engine::tween::Fade(*label, 0, 1);
  rise->OnComplete(Note("risen"));
  fade->OnComplete(Note("faded"));
  auto sequence = engine::tween::NewSequence();
  sequence->Append(rise).Join(fade).AppendInterval(1).AppendCallback(Note("call"));
  sequence->InsertCallback(0.25f, Note("quarter"));
  sequence->OnComplete(Note("done"));
  EXPECT_FLOAT_EQ(sequence->Duration(), 2);

  Frames(16);  // 2 s
  EXPECT_EQ(events_, (std::vector<std::string>{"quarter@2", "risen@4", "faded@8", "call@16", "done@16"}));
  EXPECT_EQ(tip.localPosition().y, 100);
  EXPECT_EQ(label->color().a, 0);
  EXPECT_FALSE(sequence->IsActive());
  EXPECT_FALSE(rise->IsActive());  // the sequence's tweens went with it
}

TEST_F(SequenceTest, ABurstAWaitAndAFlightEndAtTheSumOfTheirTimes) {
  // 0.1 + 0.05 + 0.4 s in frames of 1/20 s (none of them exact in float): the call comes in frame 11.
  Transform& icon = Object("Icon", {0, 0, 0});
  auto sequence = engine::tween::NewSequence();
  sequence->Append(engine::tween::Move(icon, {1, 1, 0}, 0.1f));
  sequence->AppendInterval(0.05f);
  sequence->Append(engine::tween::Move(icon, {10, 20, 0}, 0.4f));
  sequence->AppendCallback(Note("arrived"));
  Step(10, 0.05f);
  EXPECT_TRUE(events_.empty());
  Step(1, 0.05f);
  EXPECT_EQ(events_, std::vector<std::string>{"arrived@11"});
  EXPECT_EQ(icon.position(), (engine::Vector3{10, 20, 0}));
}

TEST_F(SequenceTest, TweensStartWhenTheSequenceReachesThemFromWhereTheLastLeftOff) {
  Transform& t = Object();
  auto inner = engine::tween::NewSequence();
  inner->Append(Linear(Started(engine::tween::LocalMoveX(t, 1, 0.25f), "a")));
  inner->Append(Linear(Started(engine::tween::LocalMoveX(t, 2, 0.25f), "b")));
  auto outer = engine::tween::NewSequence();
  outer->Append(inner);
  outer->Insert(0.75f, Linear(Started(engine::tween::LocalMoveX(t, 0, 0.25f), "c")));
  std::vector<float> xs;
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    xs.push_back(t.localPosition().x);
  }
  // The inner sequence plays in 0 .. 0.5 s; nothing in 0.5 .. 0.75; then back to 0 from 2.
  EXPECT_EQ(xs, (std::vector<float>{0.5f, 1, 1.5f, 2, 2, 2, 1, 0}));
  EXPECT_EQ(events_, (std::vector<std::string>{"a@1", "b@2", "c@6"}));
}

TEST_F(SequenceTest, AYoyoSequencePlaysBackWithoutItsCallbacksAndAJumpToTheEndRunsThemInOrder) {
  Transform& t = Object();
  auto sequence = engine::tween::NewSequence();
  sequence->Append(Linear(engine::tween::LocalMoveX(t, 1, 0.25f)));
  sequence->AppendCallback(Note("middle"));
  sequence->Append(Linear(engine::tween::LocalMoveX(t, 2, 0.25f)));
  sequence->SetLoops(2, engine::LoopType::Yoyo).SetAutoKill(false);
  std::vector<float> xs;
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    xs.push_back(t.localPosition().x);
  }
  EXPECT_EQ(xs, (std::vector<float>{0.5f, 1, 1.5f, 2, 1.5f, 1, 0.5f, 0}));
  EXPECT_EQ(events_, std::vector<std::string>{"middle@2"});

  events_.clear();
  EXPECT_TRUE(sequence->IsComplete());
  sequence->Restart();
  sequence->OnComplete(Note("done"));
  sequence->Complete();
  EXPECT_EQ(events_, (std::vector<std::string>{"middle@8", "done@8"}));
  EXPECT_EQ(t.localPosition().x, 0);  // a yoyo ends where it began
}

}  // namespace
