// AudioSource playback: how long isPlaying lasts, pause, stop, the play position, template fields.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/audio/audio_fixture.h"

namespace audiotest {
namespace {

// A quiet tone as long as five frames at pitch 1 (to the nearest clip frame).
std::shared_ptr<engine::AudioClip> FiveFrames(int frequency) {
  // Gives 3750 clip frames at 48 kHz, 1875 at 24 kHz, and 3445 at 44.1 kHz, rounded from 3445.3.
  const auto frames = static_cast<std::size_t>(std::lround(frequency * 5.0 / 64));
  return Clip(1, frequency, Sine(1, frequency, frames, 100, 0.1f));
}

TEST_F(AudioTest, IsPlayingLastsTheClipsLengthOverThePitch) {
  struct Case {
    const char* name;
    int frequency;
    float pitch;
    bool loop;
    int playing_steps;  // frames after Play during which isPlaying still holds; -1: for ever
  };
  // A clip that runs out during a step no longer counts as playing after it, so five steps' worth
  // gives 4. Pitch 2 needs 3750 / 2 = 1875 output frames, or 2.5 steps, and still plays after 2.
  // The 24 kHz clip at pitch 0.5 moves a quarter of a clip frame per output frame: 1875 × 4 = 7500
  // output frames, or 10 steps, hence 9.
  const Case cases[] = {
      {"48 kHz", 48000, 1, false, 4},
      {"44.1 kHz, resampled", 44100, 1, false, 4},
      {"pitch 2: half as long", 48000, 2, false, 2},
      {"pitch 0.5: twice as long", 24000, 0.5f, false, 9},
      {"looping", 48000, 1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::AudioSource* source = Source(FiveFrames(c.frequency));
    source->SetPitch(c.pitch);
    source->SetLoop(c.loop);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Thirty steps are six lengths of the looping clip, which stand in for "for ever".
    const int steps = c.playing_steps < 0 ? 30 : c.playing_steps;
    for (int i = 0; i < steps; ++i) {
      Step(1, kDt);
      EXPECT_TRUE(source->isPlaying()) << "after frame " << i + 1;
    }
    // One step more is where a clip that does not loop must end.
    Step(1, kDt);
    EXPECT_EQ(source->isPlaying(), c.loop);
    engine::Destroy(source->gameObject());
  }
}

TEST_F(AudioTest, PauseHoldsThePositionAndStopGoesBackToTheStart) {
  engine::AudioSource* source = Source(FiveFrames(48000));
  source->Play();
  Step(2, kDt);
  // The position counts clip frames; at 48 kHz and pitch 1 they match output frames, so it is 1500
  // here.
  EXPECT_EQ(source->timeSamples(), 2 * kFramesPerStep);
  EXPECT_FLOAT_EQ(source->time(), 2 * kDt);

  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Ten steps are twice the clip's length, so a position that kept moving would show.
  Step(10, kDt);
  EXPECT_EQ(source->timeSamples(), 2 * kFramesPerStep);
  EXPECT_EQ(Rms(LastSteps(10)), 0);

  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Step(2, kDt);  // four of five frames played
  EXPECT_TRUE(source->isPlaying());
  Step(1, kDt);
  EXPECT_FALSE(source->isPlaying());

  // The clip has ended, so Play starts it afresh; one step moves it off 0 before Stop has to bring
  // it back.
  source->Play();
  Step(1, kDt);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0u);
  Step(1, kDt);
  EXPECT_EQ(Rms(LastSteps(1)), 0);
}

TEST_F(AudioTest, SettingTheTimeMovesThePlayingClip) {
  engine::AudioSource* source = Source(FiveFrames(48000));
  source->Play();
  // 0.05 s × 48000 = 2400 clip frames, set while the clip plays on.
  source->SetTime(0.05f);
  EXPECT_EQ(source->timeSamples(), 2400u);
  Step(1, kDt);
  EXPECT_TRUE(source->isPlaying());
  Step(1, kDt);  // 2400 + 2 × 750 passes the end at 3750
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DisablingStopsAndEnablingPlaysOnAwake) {
  engine::AudioSource* source = Source(FiveFrames(48000));
  source->SetLoop(true);
  EXPECT_FALSE(source->isPlaying());  // no clip when it was enabled
  source->SetEnabled(false);
  // The clip is set by now, so enabling the source starts it without a call to Play.
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Switched off before the object is activated again, since that is when playing on awake would
  // happen.
  source->SetPlayOnAwake(false);
  source->gameObject()->SetActive(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsLayerOverTheClipAndEndOnTheirOwn) {
  // Exactly one step long, so a one-shot of it ends with the step it starts in. The RMS of a
  // constant is the constant itself, so levels can simply be added.
  auto dc = Clip(1, 48000, std::vector<float>(kFramesPerStep, 0.25f));
  engine::AudioSource* source = Source(dc);
  source->SetLoop(true);
  source->Play();
  // A one-shot's volume may exceed 1: 0.25 × 2 = 0.5 on top of the loop's 0.25.
  source->PlayOneShot(dc, 2);
  Step(1, kDt);
  EXPECT_NEAR(Rms(LastSteps(1)), 0.25 + 0.5, 1e-6);
  Step(1, kDt);
  EXPECT_NEAR(Rms(LastSteps(1)), 0.25, 1e-6);

  source->SetLoop(false);
  // Silences the looped clip, leaving the next one-shot as the only reason for isPlaying to hold.
  source->Stop();
  source->PlayOneShot(dc);
  EXPECT_TRUE(source->isPlaying());  // a one-shot alone keeps the source playing
  Step(1, kDt);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace audiotest
