// The engine's audio from scripts: engine.AudioSource, engine.AudioListener and engine.AudioClip
// driving what the mix holds.
#include <gtest/gtest.h>

#include "tests/engine/audio/audio_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace audiotest {
namespace {

// Controls one source and the listener from Lua and checks the effect on the mixed samples, not
// just on the properties. The constructor creates the source before the script looks it up by its
// object name. Each test then changes properties in a chunk, steps the engine and reads the first
// left value of that step, which for a constant clip is 0.5 times the gains in force.
class AudioScriptTest : public AudioTest {
 protected:
  AudioScriptTest() {
    // 0.5 s of a constant 0.5 at 48 kHz, mono.
    Source(Clip(1, 48000, std::vector<float>(24000, 0.5f)));
    lua_.Run("source = engine.GameObject.Find('Source'):GetComponent('AudioSource')");
  }
  // The mix's first left value of the last step.
  float LastLevel() const { return LastSteps(1)[0]; }

  luaapitest::HostApiLua lua_;
};

TEST_F(AudioScriptTest, ASourceIsPlayedPausedAndStoppedFromAScript) {
  EXPECT_EQ(lua_.Str("getmetatable(source.clip).__name"), "engine.AudioClip");
  EXPECT_EQ(lua_.Str("source.clip.length .. ',' .. source.clip.channels .. ',' .. source.clip.frequency"), "0.5,1,48000");
  // Volume 2 reads back as 1, so the mix holds 0.5 × 1 rather than 0.5 × 2.
  lua_.Run("source.volume = 2  source.loop = true  source:Play()");
  EXPECT_EQ(lua_.Str("source.volume"), "1.0");  // clamped
  Step(1, kDt);
  EXPECT_EQ(lua_.Str("source.isPlaying"), "true");
  EXPECT_FLOAT_EQ(LastLevel(), 0.5f);

  lua_.Run("source.volume = 0.5  source.mute = true");
  Step(1, kDt);
  EXPECT_EQ(LastLevel(), 0);
  lua_.Run("source.mute = false  source:Pause()");
  EXPECT_EQ(lua_.Str("source.isPlaying"), "false");
  // Kept as text, so an unchanged position has to print identically after the paused step.
  const std::string held = lua_.Str("source.time");
  Step(1, kDt);
  EXPECT_EQ(lua_.Str("source.time"), held);
  lua_.Run("source:UnPause()");
  Step(1, kDt);
  // The volume set while muted now counts: 0.5 × 0.5 = 0.25.
  EXPECT_FLOAT_EQ(LastLevel(), 0.25f);

  lua_.Run("source.time = 0.25");
  EXPECT_EQ(lua_.Str("source.time"), "0.25");
  lua_.Run("source:Stop()");
  EXPECT_EQ(lua_.Str("source.isPlaying"), "false");
  Step(1, kDt);
  EXPECT_EQ(LastLevel(), 0);
}

TEST_F(AudioScriptTest, OneShotsBlendAndTheListenerSetsWhatIsHeard) {
  // Play is not called, so the one-shot alone is heard: 0.5 × 0.5 = 0.25. The nil clip adds
  // nothing.
  lua_.Run("source.spatialBlend = 5  source:PlayOneShot(source.clip, 0.5)  source:PlayOneShot(nil)");
  EXPECT_EQ(lua_.Str("source.spatialBlend"), "1.0");  // clamped; the source stands at the listener
  Step(1, kDt);
  EXPECT_FLOAT_EQ(LastLevel(), 0.25f);

  // The listener's volume multiplies the one-shot still sounding: 0.25 × 0.5 = 0.125.
  lua_.Run("engine.AudioListener.volume = 0.5");
  EXPECT_EQ(lua_.Str("engine.AudioListener.volume"), "0.5");
  Step(1, kDt);
  EXPECT_FLOAT_EQ(LastLevel(), 0.125f);

  // Only 1500 of the one-shot's 24000 frames have played, so the silence comes from the disabled
  // listener and not from the clip's end.
  lua_.Run("engine.GameObject.Find('Listener'):GetComponent('AudioListener').enabled = false");
  Step(1, kDt);
  EXPECT_EQ(LastLevel(), 0);
}

}  // namespace
}  // namespace audiotest
