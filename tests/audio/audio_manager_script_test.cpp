// Common.Utils.AudioManager from Lua: ids, script callbacks, stopping, volumes and the listener.
#include <gtest/gtest.h>

#include "tests/audio/audio_manager_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace audiomgrtest {
namespace {

// Drives the audio manager through a Lua state that lives as long as the fixture. The base
// constructor has already mounted the sounds and reset the ids when the globals am, ended and key
// are set. Tests run chunks against those globals, step frames from C++ so that loads and endings
// can happen, and read the results back as strings.
class AudioManagerScriptTest : public AudioManagerTest {
 protected:
  AudioManagerScriptTest() {
    lua_.Run("am = Common.Utils.AudioManager.Instance\nended = {}\nkey = '" + kBlip + "'");
  }
  luaapitest::HostApiLua lua_;
};

TEST_F(AudioManagerScriptTest, SoundsCallTheirScriptFunctionsWhenTheyEnd) {
  lua_.Run(R"(
    once = am:PlaySound(key, false, function() ended[#ended + 1] = 'once' end)
    looping = am:PlaySound(key, true, function() ended[#ended + 1] = 'looping' end)
    silent = am:PlaySound(key)
  )");
  EXPECT_EQ(lua_.Str("once .. ',' .. looping .. ',' .. silent"), "0,1,2");
  EXPECT_EQ(lua_.Str("Common.Utils.AudioManager.curId"), "3");
  ASSERT_TRUE(FrameUntil([&] { return lua_.Str("ended[1]") == "once"; }));
  // The looping sound is still going and the silent one has no function to call, so a single entry
  // is right.
  EXPECT_EQ(lua_.Str("#ended"), "1");

  lua_.Run("am:StopSound(looping)");
  // A stopped sound reports in the next frame, hence the step before looking.
  Frame();
  EXPECT_EQ(lua_.Str("table.concat(ended, ',')"), "once,looping");
}

TEST_F(AudioManagerScriptTest, VolumesAndTheListenerFromScripts) {
  // Both volumes are now zero, which switches the listener off; raising either one brings it back.
  lua_.Run("am.MusicVolume = 0  am:SetSoundVolume(0)");
  EXPECT_EQ(lua_.Str("am.m_audioListener.enabled"), "false");
  // Lua prints a float zero as 0.0, while the integer ids above print without a point.
  EXPECT_EQ(lua_.Str("am.SoundVolume"), "0.0");
  lua_.Run("am.SoundVolume = 0.5");
  EXPECT_EQ(lua_.Str("am.m_audioListener.enabled"), "true");
  lua_.Run("am:SetMusicVolume(0.25)");
  EXPECT_EQ(lua_.Str("am.m_audioSource.volume"), "0.25");
  lua_.Run("am.VisibleTimeLineSound = false  am:UpdateTimeLineSoundState()");
  EXPECT_EQ(lua_.Str("am.VisibleTimeLineSound"), "false");
}

TEST_F(AudioManagerScriptTest, MusicPlaysFromScripts) {
  lua_.Run("am:PlayBGM(key, true)");
  ASSERT_TRUE(FrameUntil([&] { return lua_.Str("am.m_audioSource.isPlaying") == "true"; }));
  EXPECT_EQ(lua_.Str("am.m_audioSource.clip.name"), kBlip);
  EXPECT_EQ(lua_.Str("am.m_audioSource.loop"), "true");
  lua_.Run("am:StopBGM()");
  EXPECT_EQ(lua_.Str("am.m_audioSource.isPlaying"), "false");
}

}  // namespace
}  // namespace audiomgrtest
