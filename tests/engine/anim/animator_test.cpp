// The animator: parameters selecting the state (and so the clip) its object plays, triggers spent on
// entry, and the warnings for names it does not have.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "tests/engine/anim/timeline_fixture.h"

namespace {

using engine::Animator;
using timelinetest::TimelineTest;

constexpr const char* kHero = R"({"name": "Hero", "components": [{"type": "Animator",
  "parameters": [{"name": "Action", "type": "Int"}, {"name": "Speed", "type": "Float"},
                 {"name": "Grounded", "type": "Bool", "value": true}, {"name": "Jump", "type": "Trigger"}],
  "states": [{"name": "Jump", "clip": "jump", "when": {"parameter": "Jump"}},
             {"name": "Fall", "clip": "fall", "when": {"parameter": "Grounded", "equals": false}},
             {"name": "Attack", "clip": "attack", "when": {"parameter": "Action", "equals": 2}},
             {"name": "Run", "clip": "run", "when": {"parameter": "Speed", "greater": 0.5}},
             {"name": "Back", "clip": "back", "when": {"parameter": "Speed", "less": 0}},
             {"name": "Idle", "clip": "idle"}]}]})";

class AnimatorTest : public TimelineTest {
 protected:
  AnimatorTest() { MakeHero(); }

  // Separate from the constructor so that a test can build a fresh hero; it points all three
  // members at the new one. The clip names must match the "clip" values in kHero.
  void MakeHero() {
    hero_ = Instantiate(kHero);
    animator_ = hero_->GetComponent<Animator>();
    animation_ = AddClips(*hero_, {"jump", "fall", "attack", "run", "back", "idle"});
  }

  // The clips playing now, in the Animation's order.
  std::vector<std::string> Playing() const {
    // Collects every playing clip, so a previous clip left running beside the new one fails the
    // comparison.
    std::vector<std::string> out;
    for (int i = 0; i < animation_->GetClipCount(); ++i) {
      const std::string& name = animation_->GetStateAt(i)->name();
      if (animation_->IsPlaying(name)) out.push_back(name);
    }
    return out;
  }

  // Not owned by the fixture: once the hero is destroyed these are stale until MakeHero runs
  // again.
  engine::GameObject* hero_;
  Animator* animator_;
  engine::Animation* animation_;
};

TEST_F(AnimatorTest, TheFirstStateWhoseConditionHoldsPlaysItsClip) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> set;
    const char* state;
  };
  // Each case runs on a new hero and names the state expected after one frame.
  const Case cases[] = {
      {"nothing set: the fallback", [](Animator&) {}, "Idle"},
      {"a float above its bound", [](Animator& a) { a.SetFloat("Speed", 1); }, "Run"},
      {"greater is strict", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle"},
      {"a float below its bound", [](Animator& a) { a.SetFloat("Speed", -1); }, "Back"},
      {"an integer equal", [](Animator& a) { a.SetInteger("Action", 2); }, "Attack"},
      {"an integer not equal", [](Animator& a) { a.SetInteger("Action", 3); }, "Idle"},
      {"earlier states win", [](Animator& a) { a.SetInteger("Action", 2); a.SetFloat("Speed", 1); }, "Attack"},
      {"a bool false", [](Animator& a) { a.SetBool("Grounded", false); a.SetInteger("Action", 2); }, "Fall"},
      {"a trigger before all", [](Animator& a) { a.SetTrigger("Jump"); a.SetBool("Grounded", false); }, "Jump"},
      {"a trigger reset", [](Animator& a) { a.SetTrigger("Jump"); a.ResetTrigger("Jump"); }, "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Parameters would otherwise carry over: Action left at 2 by one case would select Attack in
    // the next. The Step lets the destruction finish before the replacement is built.
    engine::Destroy(hero_);
    Step();
    MakeHero();
    // Values go in before the new hero's first Step, so that frame already chooses by them.
    c.set(*animator_);
    Step();
    EXPECT_EQ(animator_->currentStateName(), c.state);
    std::string clip = c.state;
    // Clips are named like their states but in lower case: "Run" plays "run".
    clip[0] = static_cast<char>(std::tolower(clip[0]));
    EXPECT_EQ(Playing(), std::vector<std::string>{clip});
  }
  // The log is not cleared between cases, so this covers all of them.
  EXPECT_TRUE(log_->Messages(engine::LogKind::Warning).empty());
}

TEST_F(AnimatorTest, ChangingAValueSwitchesStateAndStayingDoesNotReplay) {
  animator_->SetFloat("Speed", 1);
  Step(10);
  ASSERT_EQ(animator_->currentStateName(), "Run");
  // Still selected: the clip runs on rather than starting over every frame.
  EXPECT_GT(animation_->GetState("run")->time(), 0.15f);
  // 0 is neither above 0.5 nor below 0, so only Idle is left.
  animator_->SetFloat("Speed", 0);
  Step();
  EXPECT_EQ(animator_->currentStateName(), "Idle");
  EXPECT_EQ(Playing(), std::vector<std::string>{"idle"});
  // Entering poses the new clip's start in the same frame.
  EXPECT_LT(X(*hero_), 0.05f);
}

TEST_F(AnimatorTest, ATriggerIsSpentOnEntryAndItsStateHoldsUntilItsClipEnds) {
  // Goes under the name the Jump state plays, so the state ends after 0.1 s and the frame counts
  // below can reach past it.
  animation_->AddClip(ClockClip("jump", 0.1f), "jump");  // a short one-shot
  animator_->SetTrigger("Jump");
  animator_->SetTrigger("Jump");  // set twice: still one jump
  Step();
  EXPECT_EQ(animator_->currentStateName(), "Jump");
  // Already spent although Jump is the current state: from here the running clip holds the state,
  // not its condition.
  EXPECT_FALSE(animator_->GetTrigger("Jump"));
  // Idle's condition holds all along, but the jump plays out first.
  Step(2);
  EXPECT_EQ(animator_->currentStateName(), "Jump");
  // Enough frames to pass the clip's end. With the trigger spent, Jump's condition fails and Idle
  // is chosen.
  Step(5);
  EXPECT_EQ(animator_->currentStateName(), "Idle");
  // Five more frames in Idle show that the second SetTrigger queued no second jump.
  Step(5);
  EXPECT_EQ(animator_->currentStateName(), "Idle");

  // A trigger set while its state plays waits for the clip to end, then enters it again.
  animator_->SetTrigger("Jump");
  Step();
  // The Step before this entered Jump and spent the first trigger, so this one is set while the
  // clip runs and has to stay pending.
  animator_->SetTrigger("Jump");
  Step();
  EXPECT_TRUE(animator_->GetTrigger("Jump"));
  // Leaves time for the rest of the clip and the second entry. Only the trigger is checked, since
  // the second jump may itself be over by now.
  Step(10);
  EXPECT_FALSE(animator_->GetTrigger("Jump"));
}

TEST_F(AnimatorTest, UnknownNamesAndWrongKindsWarnOnceEachAndChangeNothing) {
  struct Case {
    std::function<void(Animator&)> use;
    const char* says;
  };
  // A getter given an unknown name or the wrong kind returns 0 or false besides warning.
  const Case cases[] = {
      {[](Animator& a) { a.SetInteger("Nope", 1); }, "\"Nope\" does not exist"},
      {[](Animator& a) { EXPECT_EQ(a.GetFloat("Nope"), 0); }, "\"Nope\" does not exist"},
      {[](Animator& a) { a.SetTrigger("Action"); }, "\"Action\" is a Int, not a Trigger"},
      {[](Animator& a) { a.SetFloat("Action", 2); }, "\"Action\" is a Int, not a Float"},
      {[](Animator& a) { EXPECT_FALSE(a.GetBool("Speed")); }, "\"Speed\" is a Float, not a Bool"},
  };
  for (const Case& c : cases) {
    // Cleared so that the count belongs to this call alone. "Nope" and "Action" each come up twice
    // and must warn both times: the warning is one per call, not one per name.
    log_->Clear();
    c.use(*animator_);
    const auto warnings = log_->Messages(engine::LogKind::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
  }
  // SetFloat("Action", 2) must not be converted and stored; a 2 here would also select Attack in
  // the frame below.
  EXPECT_EQ(animator_->GetInteger("Action"), 0);
  Step();
  EXPECT_EQ(animator_->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AStateWhoseClipIsMissingLogsOnceAndStaysPut) {
  // Only the Animation loses the clip; the Attack state still names it and its condition can still
  // hold.
  animation_->RemoveClip("attack");
  Step();
  ASSERT_EQ(animator_->currentStateName(), "Idle");
  animator_->SetInteger("Action", 2);
  // Attack's condition holds in all three frames, so a single error shows that the failure is not
  // reported again each frame. Idle's clip must not be stopped for an entry that fails.
  Step(3);
  EXPECT_EQ(animator_->currentStateName(), "Idle");
  EXPECT_EQ(Playing(), std::vector<std::string>{"idle"});
  const auto errors = log_->Messages(engine::LogKind::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"attack\""), std::string::npos) << errors[0];
}

// Built on TimelineTest, so this hero, with its own parameters, is the only one in the scene.
TEST_F(TimelineTest, AuthoredStartingValuesAreStoredAsTheirKindHoldsThem) {
  engine::GameObject* hero = Instantiate(R"({"name": "Hero", "components": [{"type": "Animator",
    "parameters": [{"name": "Action", "type": "Int", "value": 2.7}, {"name": "Huge", "type": "Int", "value": 1e300},
                   {"name": "Armed", "type": "Bool", "value": 5}, {"name": "Mood", "type": "Colour"}],
    "states": [{"name": "Ready", "clip": "ready", "when": {"parameter": "Armed"}},
               {"name": "Attack", "clip": "attack", "when": {"parameter": "Action", "equals": 2}}]}]})");
  AddClips(*hero, {"ready", "attack"});
  auto* animator = hero->GetComponent<Animator>();
  // The fraction is dropped, not rounded: 2.7 gives 2, where rounding would give 3.
  EXPECT_EQ(animator->GetInteger("Action"), 2);
  // 1e300 does not fit an int and is held at the largest one.
  EXPECT_EQ(animator->GetInteger("Huge"), std::numeric_limits<int>::max());
  EXPECT_TRUE(animator->GetBool("Armed"));
  EXPECT_FALSE(animator->HasParameter("Mood"));  // an unknown type is left out, with a warning
  // Only the unknown type warns; the three converted values are accepted silently.
  EXPECT_EQ(log_->Messages(engine::LogKind::Warning).size(), 1u);
  // Ready comes first and holds while Armed is true, so it has to go before Attack can be chosen.
  // Attack then matches because Action was stored as exactly 2.
  animator->SetBool("Armed", false);
  Step();
  EXPECT_EQ(animator->currentStateName(), "Attack");
}

}  // namespace
