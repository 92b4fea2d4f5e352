// Music through the audio manager: one source, a new PlayBGM releasing the previous clip's load.
#include <gtest/gtest.h>

#include "tests/audio/audio_manager_fixture.h"

namespace audiomgrtest {
namespace {

TEST_F(AudioManagerTest, PlayBgmReplacesTheMusicAndReleasesThePreviousLoadAtOnce) {
  engine::AudioSource* music = manager_->musicSource();
  manager_->PlayBGM(kBlip, true);
  ASSERT_TRUE(FrameUntil([&] { return music->isPlaying(); }));
  EXPECT_TRUE(log_->Contains("AudioManager PlayBGM " + kBlip));
  EXPECT_TRUE(music->loop());
  Frame(20);
  EXPECT_TRUE(music->isPlaying());
  // A frame holds no whole number of the tone's periods: its RMS is a little off the tone's.
  EXPECT_NEAR(RmsOfLastFrames(1), kAmplitude / 1.4142135623730951, 5e-3);

  manager_->PlayBGM(kMusic, false);
  // The old clip's load is gone while it still sounds.
  EXPECT_EQ(ResManager::Instance()->m_dictKeyedAssetInfo.Find(kBlip), nullptr);
  EXPECT_TRUE(music->isPlaying());
  ASSERT_TRUE(FrameUntil([&] { return log_->Contains("AudioManager PlayBGM " + kMusic); }));
  EXPECT_EQ(music->clip()->name(), kMusic);
  EXPECT_FALSE(music->loop());

  manager_->StopBGM();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(HasFilings(music));  // the clip stays loaded until the next PlayBGM
}

TEST_F(AudioManagerTest, TheMusicVolumeIsTheMusicSourcesOnly) {
  manager_->PlayBGM(kBlip, true);
  const std::int32_t sound = manager_->PlaySound(kBlip, true);
  manager_->SetMusicVolume(0.5f);
  EXPECT_EQ(manager_->musicSource()->volume(), 0.5f);
  EXPECT_EQ(manager_->SourceOf(sound)->volume(), 1);
}

}  // namespace
}  // namespace audiomgrtest
