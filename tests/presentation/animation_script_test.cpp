// engine.Animation, engine.AnimationState and engine.AnimationClip as scripts see them.
#include <gtest/gtest.h>

#include "engine/lua/error.h"
#include "tests/presentation/animation_util_fixture.h"

namespace {

using animutiltest::AnimationUtilTest;
using AnimationScriptTest = AnimationUtilTest;

// Drives the animation classes from Lua and checks the results in both Lua and C++. The fixture
// supplies `anim` with the one clip "Open", whose local x equals the seconds played, so X() shows
// the clip's time directly.
TEST_F(AnimationScriptTest, ScriptsPlayStopAndTuneStates) {
  Lua(R"(
    state = anim:GetState('Open')
    state.speed = 2
    state.wrapMode = 'Loop'
    played = anim:Play('Open')
  )");
  EXPECT_EQ(Str("played"), "true");
  // Playing an unknown clip returns false, and asking for its state gives nil; neither raises an
  // error.
  EXPECT_EQ(Str("anim:Play('Shut')"), "false");
  EXPECT_EQ(Str("anim:GetState('Shut')"), "nil");
  Frames(3);  // 3/8 s at speed 2
  EXPECT_FLOAT_EQ(X(), 0.75f);
  EXPECT_EQ(Str("state.time"), "0.75");
  EXPECT_EQ(Str("anim:IsPlaying('Open') and anim.isPlaying"), "true");
  Lua("anim:Stop()");
  EXPECT_EQ(Str("anim.isPlaying"), "false");
  // Stop rewinds the time to 0 but leaves the wrap mode set on the state.
  EXPECT_EQ(Str("state.time"), "0.0");
  EXPECT_EQ(Str("state.wrapMode .. ' ' .. anim:GetClipCount()"), "Loop 1");
}

TEST_F(AnimationScriptTest, AClipsEventsReadAsCopiesAndAStateOutlivesItsRemoval) {
  EXPECT_EQ(Str("#anim:GetState('Open').clip.events"), "1");
  EXPECT_EQ(Str("string.format('%s %s %.2f', anim:GetState('Open').clip.events[1].functionName, "
                "anim:GetState('Open').clip.events[1].stringParameter, anim:GetState('Open').clip.events[1].time)"),
            "AddKeyFrameName Mid 0.40");
  // The global keeps the state past its removal, and its name and length must still read.
  Lua("held = anim:GetState('Open')");
  anim_->RemoveClip("Open");
  EXPECT_EQ(Str("held.name .. ' ' .. held.length"), "Open 1.0");
}

TEST_F(AnimationScriptTest, AnUnknownWrapModeIsAScriptError) {
  try {
    Lua("anim:GetState('Open').wrapMode = 'Forever'");
    // Reached only if the assignment raised no error.
    ADD_FAILURE() << "no error";
  } catch (const engine::lua::LuaError& e) {
    EXPECT_NE(e.message().find("'Forever' is not Default, Once, Loop, PingPong or ClampForever"), std::string::npos)
        << e.message();
  }
}

}  // namespace
