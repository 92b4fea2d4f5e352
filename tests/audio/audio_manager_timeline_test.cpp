// Timeline audio tracks following the audio manager's sound settings.
#include <gtest/gtest.h>

#include "engine/anim/playable_director.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/audio/audio_manager_fixture.h"

namespace audiomgrtest {
namespace {

// Registers playable directors with the audio manager and watches the muted flag of their tracks,
// and in one test the mix itself, as the sound volume and the timeline visibility change. Director
// builds a timeline with both kinds of track, and Track reaches into it by position, in the order
// the tracks were added: 0 is audio, 1 is animation.
class TimelineSoundTest : public AudioManagerTest {
 protected:
  // A director whose timeline has an audio track and an animation track.
  engine::PlayableDirector* Director(const char* name) {
    auto* director = engine::GameObject::Create(name)->AddComponent<engine::PlayableDirector>();
    auto timeline = std::make_unique<engine::TimelineAsset>();
    timeline->AddTrack("Voice", engine::TrackKind::Audio);
    timeline->AddTrack("Move", engine::TrackKind::Animation);
    director->SetTimeline(std::move(timeline));
    return director;
  }
  // The director took ownership of the timeline, so tracks are reached through it. An index out of
  // range throws.
  static engine::TrackAsset* Track(engine::PlayableDirector* director, int i) {
    return director->timeline()->GetOutputTracks().at(i);
  }
};

TEST_F(TimelineSoundTest, AudioTracksAreMutedBySoundVolumeZeroOrHiddenTimelineSound) {
  engine::PlayableDirector* first = Director("First");
  engine::PlayableDirector* second = Director("Second");
  manager_->AddTimelineAudioTrack(first);
  manager_->AddTimelineAudioTrack(second);
  struct Case {
    float soundVolume;
    bool visible;
    bool muted;
  };
  // Audio is muted when the volume is zero or below, or when timeline sound is hidden; -0.5 mutes
  // just as 0 does, while 0.1 is enough to be heard.
  const Case cases[] = {{1, true, false}, {1, false, true}, {0, true, true}, {0, false, true},
                        {-0.5f, true, true}, {0.1f, true, false}};
  for (const Case& c : cases) {
    manager_->SetSoundVolume(c.soundVolume);
    manager_->SetVisibleTimeLineSound(c.visible);
    for (engine::PlayableDirector* director : {first, second}) {
      EXPECT_EQ(Track(director, 0)->muted(), c.muted) << c.soundVolume << ", " << c.visible;
      // Muting is for audio tracks only, so the animation track stays active in each case.
      EXPECT_FALSE(Track(director, 1)->muted());
    }
  }
}

TEST_F(TimelineSoundTest, APlayingTimelineFallsSilentAtOnceWhenItsAudioIsMuted) {
  engine::PlayableDirector* director = Director("Cutscene");
  director->gameObject()->AddComponent<engine::AudioSource>();
  // 2 s of a constant 0.5 on the audio track, which binds the director's own object.
  Track(director, 0)->AddClip({.clip = "", .start = 0, .length = 2,
                               .audio = audiotest::Clip(1, 48000, std::vector<float>(96000, 0.5f))});
  director->Play();
  manager_->AddTimelineAudioTrack(director);
  Frame(2);
  // A constant signal's RMS is its own level, 0.5. The test steps four frames, 0.0625 s of the 2 s
  // clip, so the silence below cannot be the clip running out.
  EXPECT_NEAR(RmsOfLastFrames(1), 0.5, 1e-3);

  manager_->SetVisibleTimeLineSound(false);
  Frame();
  EXPECT_EQ(RmsOfLastFrames(1), 0);
  // Muting cuts the sound but does not pause or stop the timeline.
  EXPECT_EQ(director->state(), engine::PlayState::Playing);

  manager_->SetVisibleTimeLineSound(true);
  Frame();
  EXPECT_NEAR(RmsOfLastFrames(1), 0.5, 1e-3);
}

TEST_F(TimelineSoundTest, ARegisteredTimelineTakesTheStateAtOnceAndKeepsItWhenRemoved) {
  manager_->SetVisibleTimeLineSound(false);
  engine::PlayableDirector* director = Director("Cutscene");
  manager_->AddTimelineAudioTrack(director);
  EXPECT_TRUE(Track(director, 0)->muted());
  manager_->RemoveTimelineAudioTrack(director);
  manager_->SetVisibleTimeLineSound(true);
  // Removal only ends the following: the track keeps its last state, and later changes no longer
  // reach it.
  EXPECT_TRUE(Track(director, 0)->muted());
}

TEST_F(TimelineSoundTest, ADestroyedTimelineIsDroppedAndTheOthersStillFollow) {
  engine::PlayableDirector* gone = Director("Gone");
  engine::PlayableDirector* kept = Director("Kept");
  manager_->AddTimelineAudioTrack(gone);
  manager_->AddTimelineAudioTrack(kept);
  // Destroyed without being removed first, so the manager still has it registered when the volume
  // changes.
  engine::Destroy(gone->gameObject());
  manager_->SetSoundVolume(0);
  EXPECT_TRUE(Track(kept, 0)->muted());
  // Null is accepted by both calls; returning normally is all that is checked.
  manager_->AddTimelineAudioTrack(nullptr);
  manager_->UpdateTimeLineSoundState(nullptr);
}

}  // namespace
}  // namespace audiomgrtest
