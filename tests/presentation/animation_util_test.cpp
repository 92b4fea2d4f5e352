// AnimationUtil and AnimaitonKeyFrameEvents from Lua: key frames, end callbacks one frame after the
// end event, script events from Event2Lua, Reset, the animator action and timeline pause, and the
// error lines.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"
#include "presentation/animaiton_key_frame_events.h"
#include "tests/presentation/animation_util_fixture.h"

namespace {

using animutiltest::AnimationUtilTest;

// Plays the clip "Open" through the AnimationUtil functions in Lua and checks the pose, the clip's
// events and the callbacks frame by frame. A callback is stored under a key such as
// "Open_anim_end_callback" in a component on the object, and an Event2Lua event with that key is
// added to the clip. When playback reaches the event, the callback runs in the following frame. An
// Event2Lua whose key has no callback goes to the scripts as an event instead.
TEST_F(AnimationUtilTest, GotoAndPlayStartsAtTheKeyFrameAndCallsBackOneFrameAfterTheEnd) {
  Lua("AnimationUtil.GotoAndPlay(anim, 'Open', 'Mid', Recorder('done'))");
  EXPECT_FLOAT_EQ(anim_->GetState("Open")->time(), 0.4f);
  EXPECT_EQ(Event2LuaCount("Open_anim_end_callback"), 1);
  ASSERT_NE(door_->GetComponent<Common::Utils::AnimaitonKeyFrameEvents>(), nullptr);
  Frames(4);  // 0.4 + 4/8 = 0.9: not at the end yet
  EXPECT_FLOAT_EQ(X(), 0.9f);
  Frames(1);  // frame 5 reaches the end event at 1.0
  EXPECT_FALSE(anim_->isPlaying());
  EXPECT_EQ(Calls(), "");
  Frames(1);
  EXPECT_EQ(Calls(), "done@6");
  // Three more frames show that the callback does not run again.
  Frames(3);
  EXPECT_EQ(Calls(), "done@6");  // once per registration
}

TEST_F(AnimationUtilTest, AKeyFrameNameThatMatchesNothingStartsAtZeroAndNeedsNoComponent) {
  // The time is moved to 0.7 first, so the 0 read below must have been set by GotoAndPlay.
  anim_->GetState("Open")->SetTime(0.7f);
  // With a nil callback there is nothing to register, so neither the component nor the end event
  // is added.
  Lua("AnimationUtil.GotoAndPlay(anim, 'Open', 'Nowhere', nil)");
  EXPECT_EQ(anim_->GetState("Open")->time(), 0);
  EXPECT_TRUE(anim_->IsPlaying("Open"));
  EXPECT_EQ(door_->GetComponent<Common::Utils::AnimaitonKeyFrameEvents>(), nullptr);
  EXPECT_EQ(Event2LuaCount("Open_anim_end_callback"), 0);
}

TEST_F(AnimationUtilTest, PlayingAgainBeforeTheEndKeepsOnlyTheSecondCallbackAndOneEvent) {
  Lua("AnimationUtil.GotoAndPlay(anim, 'Open', 'Mid', Recorder('first'))");
  Frames(2);
  // Both calls use the same key, so the second callback replaces the first, and the end event
  // already on the clip is reused.
  Lua("AnimationUtil.GotoAndPlay(anim, 'Open', 'Mid', Recorder('second'))");
  EXPECT_EQ(Event2LuaCount("Open_anim_end_callback"), 1);
  Frames(8);
  EXPECT_EQ(Calls(), "second@8");  // restarted at 0.4 in frame 2: the end in frame 7
}

TEST_F(AnimationUtilTest, ReversePlayCallsBackUnderTheStartKeyWhenTheClipReachesZero) {
  // The speed of -1 makes playback end at time 0, so the callback is stored under the start key
  // and not the end key.
  Lua("AnimationUtil.Play(anim, 'Open', Recorder('back'), -1, 'Mid')");
  EXPECT_EQ(Event2LuaCount("Open_anim_start_callback"), 1);
  EXPECT_EQ(clip_->events().front().functionName, "Event2Lua");  // added at time 0
  Frames(4);  // 0.4 - 0.5: reaches 0 in frame 4
  Frames(1);
  EXPECT_EQ(Calls(), "back@5");
}

TEST_F(AnimationUtilTest, GotoAndStopHoldsTheKeyFramePose) {
  Lua("AnimationUtil.GotoAndStop(anim, 'Open', 'Mid', nil)");
  // Four frames of normal play would bring x to 0.9. It stays at 0.4, although the clip still
  // counts as playing.
  Frames(4);
  EXPECT_FLOAT_EQ(X(), 0.4f);
  EXPECT_TRUE(anim_->IsPlaying("Open"));
}

TEST_F(AnimationUtilTest, AnEvent2LuaWithoutACallbackBecomesAScriptEventOfItsParts) {
  // The parameter is split at its commas, and the first part becomes the event name.
  clip_->AddEvent({0.25f, "Event2Lua", "ShowReward,3,gold", 0, 0});
  clip_->AddEvent({0.5f, "Event2Lua", "", 0, 0});
  // Added by hand, because no AnimationUtil call here does it and the clip's events need this
  // receiver.
  door_->AddComponent<Common::Utils::AnimaitonKeyFrameEvents>();
  anim_->Play("Open");
  // Four frames reach 0.5 s, so both added events fire. The clip's own key frame event at 0.4 s
  // fires too, without a warning or a script event.
  Frames(4);
  // Name, the object, and the whole split array (still holding the name); an empty key gives "".
  EXPECT_EQ(Events(), "ShowReward,Door,ShowReward;3;gold|,Door,");
  EXPECT_TRUE(log_->Messages(engine::LogKind::Warning).empty());
}

TEST_F(AnimationUtilTest, ResetPosesTheFirstFrameAndLeavesTheClipStopped) {
  anim_->Play("Open");
  Frames(4);
  ASSERT_FLOAT_EQ(X(), 0.5f);
  Lua("AnimationUtil.Reset(anim, 'Open')");
  // No frame has passed since Reset, so the first pose is applied at once. The two frames below
  // show that the clip does not play on.
  EXPECT_EQ(X(), 0);
  EXPECT_FALSE(anim_->IsPlaying("Open"));
  Frames(2);
  EXPECT_EQ(X(), 0);
}

TEST_F(AnimationUtilTest, StatesAndTheFirstClipNameReadFromScripts) {
  // The function returns two values, a success flag and the name; select(2, ...) picks the name.
  // Without a clip they are false and an empty text, hence "false/" below.
  EXPECT_EQ(Str("select(2, AnimationUtil.GetFirstClipName(anim))"), "Open");
  EXPECT_EQ(Str("AnimationUtil.GetAnimationState(anim, 'Open').length"), "1.0");
  EXPECT_EQ(Str("AnimationUtil.GetAnimationState(anim, 'Shut')"), "nil");
  anim_->RemoveClip("Open");
  EXPECT_EQ(Str("table.concat({tostring(AnimationUtil.GetFirstClipName(anim))}, ',') .. '/' .. "
                "select(2, AnimationUtil.GetFirstClipName(anim))"),
            "false/");
}

TEST_F(AnimationUtilTest, KeyFrameEventsSetTheAnimatorActionAndPauseTheTimeline) {
  auto* animator = door_->AddComponent<engine::Animator>();
  animator->AddParameter("Action", engine::AnimatorParameterType::Int);
  auto* director = door_->AddComponent<engine::PlayableDirector>();
  director->SetTimeline(std::make_unique<engine::TimelineAsset>());
  director->Play();
  door_->AddComponent<Common::Utils::AnimaitonKeyFrameEvents>();
  // The integer in the event carries the argument. It is the action number here, and for
  // PauseTimeline it chooses between holding the root speed at 0 (1) and really pausing the
  // director (0).
  clip_->AddEvent({0.125f, "SetAnimatorAction", "", 3, 0});
  clip_->AddEvent({0.25f, "PauseTimeline", "", 1, 0});
  anim_->Play("Open");
  Frames(2);
  EXPECT_EQ(animator->GetInteger("Action"), 3);
  EXPECT_EQ(director->rootPlayableSpeed(), 0);  // pauseAll: held by its root speed
  EXPECT_EQ(director->state(), engine::PlayState::Playing);
  // The clip stands at 0.25 s, so an event added now at 0.375 s is reached by the very next frame.
  clip_->AddEvent({0.375f, "PauseTimeline", "", 0, 0});
  Frames(1);
  EXPECT_EQ(director->state(), engine::PlayState::Paused);
}

TEST_F(AnimationUtilTest, MissingClipsAndArgumentsLogTheirErrorLines) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"AnimationUtil.GotoAndPlay(anim, 'Close', 'Mid', Recorder('x'))", "Animation Close not exist!"},
      {"AnimationUtil.Reset(anim, 'Close')", "Animation Close not exist!"},
      {"AnimationUtil.AddKeyFrameEvent(anim, nil, Recorder('x'))", "AddKeyFrameEvent every parms canot be nil!"},
      {"AnimationUtil.AddKeyFrameEvent(anim, 'k', nil)", "AddKeyFrameEvent every parms canot be nil!"},
      {"AnimationUtil.AddKeyFrameEventOnObj(nil, 'k', Recorder('x'))", "AddKeyFrameEvent every parms canot be nil!"},
  };
  for (const Case& c : cases) {
    // Clearing first lets each row expect exactly one error line.
    log_->Clear();
    Lua(c.script);
    EXPECT_EQ(log_->Messages(engine::LogKind::Error), std::vector<std::string>{c.error}) << c.script;
  }
  // The failed calls must leave nothing behind: no component was added and no clip was started.
  EXPECT_EQ(door_->GetComponent<Common::Utils::AnimaitonKeyFrameEvents>(), nullptr);
  EXPECT_FALSE(anim_->isPlaying());
}

TEST_F(AnimationUtilTest, AddKeyFrameEventOnObjRegistersAndANilCallbackRemoves) {
  Lua("AnimationUtil.AddKeyFrameEventOnObj(anim.gameObject, 'Open_anim_end_callback', Recorder('obj'))");
  auto* events = door_->GetComponent<Common::Utils::AnimaitonKeyFrameEvents>();
  ASSERT_NE(events, nullptr);
  EXPECT_TRUE(events->HasEvent("Open_anim_end_callback"));
  // A nil callback removes the key but leaves the component, whose pointer is still used below. In
  // the calls without "OnObj" above, nil is an error instead.
  Lua("AnimationUtil.AddKeyFrameEventOnObj(anim.gameObject, 'Open_anim_end_callback', nil)");
  EXPECT_FALSE(events->HasEvent("Open_anim_end_callback"));
}

}  // namespace
