// Sound effects through the audio manager: ids, the source pool, stopping, failed loads and volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/audio/audio_manager_fixture.h"

namespace audiomgrtest {
namespace {

// Follows a sound from PlaySound to its end: the id and a reserved source come at once, the clip
// in a later frame, and when the sound runs out, is stopped or fails to load, its callback runs
// and its source returns to the pool. Tests fetch the source by id while the sound lives, keep the
// raw pointer, and look for that pointer in the pool afterwards. Time moves only when a test steps
// frames, which separates what a call does itself from what the next frame does.
constexpr double kToneRms = kAmplitude / 1.4142135623730951;
// A frame holds no whole number of the tone's periods: its RMS is a little off the tone's.
constexpr double kRmsTolerance = 5e-3;

// Compares addresses and never dereferences the source, so a pointer kept from before the sound
// ended is enough.
bool InPool(const AudioManager& manager, const engine::AudioSource* source) {
  const auto& pool = manager.pool();
  return std::any_of(pool.begin(), pool.end(), [&](const auto& idle) { return idle.get() == source; });
}

TEST_F(AudioManagerTest, ASoundPlaysWhenItsClipArrivesAndEndsWithItsCallback) {
  int ended = 0;
  const std::int32_t id = manager_->PlaySound(kBlip, false, [&] { ++ended; });
  EXPECT_EQ(id, 0);
  engine::AudioSource* source = manager_->SourceOf(id);
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->isPlaying());  // reserved while the clip loads

  ASSERT_TRUE(FrameUntil([&] { return source->isPlaying(); }));
  EXPECT_TRUE(log_->Contains("AudioManager PlaySound " + kBlip));
  // The frame that starts the sound already carries it: its 750 stereo output frames, 1500 values,
  // give 0.5 / √2, about 0.354.
  EXPECT_NEAR(RmsOfLastFrames(1), kToneRms, kRmsTolerance);

  ASSERT_TRUE(FrameUntil([&] { return ended > 0; }));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(manager_->SourceOf(id), nullptr);
  EXPECT_TRUE(InPool(*manager_, source));
  EXPECT_FALSE(HasFilings(source));
  // Further frames prove that the callback is not repeated once the source is back in the pool.
  Frame(5);
  EXPECT_EQ(ended, 1);
}

TEST_F(AudioManagerTest, IdsKeepIncreasingAndAreNeverReused) {
  EXPECT_EQ(manager_->PlaySound(kBlip, false), 0);
  EXPECT_EQ(manager_->PlaySound(kBlip, false), 1);
  // With both sounds over, idle sources are waiting, yet the next call still gets a new id. curId
  // holds the next id to hand out, so it reads 3 after ids 0, 1 and 2.
  ASSERT_TRUE(FrameUntil([&] { return manager_->SourceOf(0) == nullptr && manager_->SourceOf(1) == nullptr; }));
  EXPECT_EQ(manager_->PlaySound(kBlip, false), 2);
  EXPECT_EQ(AudioManager::curId, 3);
}

TEST_F(AudioManagerTest, SixSoundsEndingTogetherFillThePoolAndTheSixthSourceIsDestroyed) {
  std::vector<engine::AudioSource*> sources;
  // No frame runs between the calls, so none of the sounds can end and lend its source to a later
  // one; each call has to make its own.
  for (int i = 0; i < 6; ++i) sources.push_back(manager_->SourceOf(manager_->PlaySound(kBlip, false)));
  EXPECT_EQ(std::set<engine::AudioSource*>(sources.begin(), sources.end()).size(), 6u);
  EXPECT_TRUE(manager_->pool().empty());
  // The reference turns false when its object is destroyed, which the raw pointer in sources could
  // not show.
  const engine::Ref<engine::AudioSource> sixth(sources[5]);

  // Id 5 started last and is returned last, so once it is gone the other five are back too.
  ASSERT_TRUE(FrameUntil([&] { return manager_->SourceOf(5) == nullptr; }));
  // They ended in one frame, returned in the order they started.
  ASSERT_EQ(manager_->pool().size(), 5u);
  // Sources 0 to 4 fill the five places in order; the sixth finds the pool full and is destroyed
  // instead of kept.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(manager_->pool()[i].get(), sources[i]) << i;
  EXPECT_FALSE(sixth);

  // The last one returned is the first one reused.
  EXPECT_EQ(manager_->SourceOf(manager_->PlaySound(kBlip, false)), sources[4]);
  EXPECT_EQ(manager_->pool().size(), 4u);
}

TEST_F(AudioManagerTest, StopBeforeTheClipArrivesEndsTheSoundWithoutPlayingIt) {
  bool ended = false;
  const std::int32_t id = manager_->PlaySound(kBlip, false, [&] { ended = true; });
  engine::AudioSource* source = manager_->SourceOf(id);
  // No frame has run since PlaySound, so the clip cannot have arrived yet.
  manager_->StopSound(id);

  ASSERT_TRUE(FrameUntil([&] { return ended; }));
  EXPECT_EQ(manager_->SourceOf(id), nullptr);
  EXPECT_TRUE(InPool(*manager_, source));
  EXPECT_FALSE(HasFilings(source));
  // Leaves time for a clip that arrives late: it must not start a source that has already gone
  // back to the pool.
  Frame(10);
  EXPECT_FALSE(source->isPlaying());
  // The mix holds every frame since the fixture was built, so an exact zero means nothing sounded
  // at any point.
  EXPECT_EQ(audiotest::Rms(mix_), 0);
  EXPECT_FALSE(log_->Contains("AudioManager PlaySound"));
}

TEST_F(AudioManagerTest, StoppingALoopingSoundEndsItInTheNextFrame) {
  bool ended = false;
  const std::int32_t id = manager_->PlaySound(kBlip, true, [&] { ended = true; });
  engine::AudioSource* source = manager_->SourceOf(id);
  ASSERT_TRUE(FrameUntil([&] { return source->isPlaying(); }));
  Frame(20);  // three times the clip's length
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(ended);

  manager_->StopSound(id);
  // StopSound does not call back itself; the callback and the return to the pool wait for the next
  // frame.
  EXPECT_FALSE(ended);
  Frame();
  EXPECT_TRUE(ended);
  EXPECT_EQ(manager_->SourceOf(id), nullptr);
  EXPECT_TRUE(InPool(*manager_, source));
  manager_->StopSound(id);  // an id that has ended is ignored
  manager_->StopSound(77);  // as is one never issued
}

TEST_F(AudioManagerTest, AFailedLoadFreesItsSourceAndCallsBack) {
  // Two ways to fail: a key with no file, and a file that exists but does not decode as sound. The
  // second pass takes the source the first one gave back, so the pool's last entry must match
  // again.
  for (const std::string& key : {kMissing, kText}) {
    SCOPED_TRACE(key);
    bool ended = false;
    const std::int32_t id = manager_->PlaySound(key, false, [&] { ended = true; });
    engine::AudioSource* source = manager_->SourceOf(id);
    ASSERT_TRUE(FrameUntil([&] { return ended; }));
    EXPECT_EQ(manager_->SourceOf(id), nullptr);
    ASSERT_FALSE(manager_->pool().empty());
    EXPECT_EQ(manager_->pool().back().get(), source);
    EXPECT_FALSE(HasFilings(source));
  }
  // No key is no load at all: the sound ends within the call.
  const std::size_t pooled = manager_->pool().size();
  bool ended = false;
  const std::int32_t id = manager_->PlaySound("", false, [&] { ended = true; });
  EXPECT_TRUE(ended);
  EXPECT_EQ(manager_->SourceOf(id), nullptr);
  EXPECT_EQ(manager_->pool().size(), pooled);
  EXPECT_FALSE(log_->Contains("AudioManager PlaySound"));
}

TEST_F(AudioManagerTest, TheSoundVolumeReachesPooledReservedAndNewSources) {
  manager_->PlaySound(kBlip, false);
  manager_->PlaySound(kBlip, false);
  ASSERT_TRUE(FrameUntil([&] { return manager_->pool().size() == 2; }));
  // Takes one of the two idle sources, which leaves one in the pool and one reserved for a clip
  // still loading, the two states the volume change has to reach.
  const std::int32_t looping = manager_->PlaySound(kBlip, true);

  manager_->SetSoundVolume(0.25f);
  EXPECT_EQ(manager_->SourceOf(looping)->volume(), 0.25f);
  EXPECT_EQ(manager_->pool().back()->volume(), 0.25f);
  EXPECT_EQ(manager_->musicSource()->volume(), 1);
  EXPECT_EQ(manager_->SourceOf(manager_->PlaySound(kBlip, false))->volume(), 0.25f);  // from the pool
  EXPECT_EQ(manager_->SourceOf(manager_->PlaySound(kBlip, false))->volume(), 0.25f);  // made anew

  // Ids are consecutive: the loop got 2 and the two sounds played inside the expectations got 3
  // and 4. Both are stopped so that the loop alone is left in the mix measured below.
  manager_->StopSound(looping + 1);
  manager_->StopSound(looping + 2);
  ASSERT_TRUE(FrameUntil([&] { return manager_->SourceOf(looping)->isPlaying(); }));
  Frame(10);
  // 0.25 × 0.354 is about 0.088.
  EXPECT_NEAR(RmsOfLastFrames(1), 0.25 * kToneRms, kRmsTolerance);
}

TEST_F(AudioManagerTest, TheListenerIsOffExactlyWhileBothVolumesAreZero) {
  struct Case {
    float music, sound;
    bool listening;
  };
  // The cases run in turn on one manager, so silence is reached once by dropping the sound volume
  // and once by dropping the music volume. A negative volume counts as silent, and 2 shows that
  // values above 1 are not clamped when stored.
  const Case cases[] = {{1, 1, true}, {0, 1, true}, {0, 0, false}, {0.5f, 0, true}, {0, 0, false},
                        {0, 0.5f, true}, {-1, 0, false}, {0, 2, true}};
  for (const Case& c : cases) {
    manager_->SetMusicVolume(c.music);
    manager_->SetSoundVolume(c.sound);
    EXPECT_EQ(manager_->listener()->enabled(), c.listening) << c.music << ", " << c.sound;
    EXPECT_EQ(manager_->MusicVolume(), c.music);  // stored as given
    EXPECT_EQ(manager_->SoundVolume(), c.sound);
  }
}

TEST_F(AudioManagerTest, Play3dSoundPlaysOnceAtThePositionWithoutAnId) {
  manager_->SetSoundVolume(0.2f);
  manager_->Play3dSound(kBlip, {3, 0, 4});
  EXPECT_EQ(AudioManager::curId, 0);
  // With no id to ask for, the object's name is the only way to find the sound.
  ASSERT_TRUE(FrameUntil([] { return engine::GameObject::Find("One shot audio") != nullptr; }));
  engine::GameObject* shot = engine::GameObject::Find("One shot audio");
  EXPECT_EQ(shot->transform()->position(), engine::Vector3(3, 0, 4));
  // The sound volume of 0.2 set above does not apply to one-shot sounds.
  EXPECT_EQ(shot->GetComponent<engine::AudioSource>()->volume(), 1);
  EXPECT_TRUE(FrameUntil([] { return engine::GameObject::Find("One shot audio") == nullptr; }));
}

}  // namespace
}  // namespace audiomgrtest
