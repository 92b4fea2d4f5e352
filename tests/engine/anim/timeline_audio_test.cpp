// Audio tracks: a clip plays through the bound AudioSource from its start time, follows the
// director's pause, root speed and stop, and a muted track falls silent only when the graph is
// rebuilt.
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include <sndfile.h>

#include "engine/anim/playable_director.h"
#include "engine/audio/audio_source.h"
#include "engine/content/audio_clip.h"
#include "engine/content/content_system.h"
#include "tests/engine/anim/timeline_fixture.h"
#include "tests/engine/audio/sound_files.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::PlayableDirector;
using engine::TrackKind;
using timelinetest::TimelineTest;

constexpr float kDt = 0.125f;

std::shared_ptr<engine::AudioClip> Silence(double seconds) {
  engine::WavData data;
  data.channels = 1;
  data.frequency = 8000;
  data.bitsPerSample = 16;
  data.samples = static_cast<std::uint64_t>(seconds * data.frequency);
  data.data.assign(data.samples, 0.0f);
  return std::make_shared<engine::AudioClip>(std::move(data));
}

class TimelineAudioTest : public TimelineTest {
 protected:
  // A 4 s timeline whose "Music" track plays a 2 s clip from 0.5 s on the child Speaker's source.
  TimelineAudioTest() {
    engine::GameObject* stage = engine::GameObject::Create("Stage");
    engine::GameObject* speaker = engine::GameObject::Create("Speaker");
    speaker->transform()->SetParent(stage->transform());
    source_ = speaker->AddComponent<engine::AudioSource>();
    director_ = stage->AddComponent<PlayableDirector>();
    director_->SetPlayOnAwake(false);
    director_->timeline()->SetDuration(4);
    track_ = &director_->timeline()->AddTrack("Music", TrackKind::Audio);
    track_->SetBinding("Speaker");
    track_->AddClip({.clip = "", .start = 0.5, .length = 0, .audio = Silence(2)});
  }

  engine::AudioSource* source_;
  PlayableDirector* director_;
  engine::TrackAsset* track_;
};

TEST_F(TimelineAudioTest, TheClipSoundsDuringItsSpanAndFollowsTheDirector) {
  director_->Play();
  Step(2, kDt);
  EXPECT_FALSE(source_->isPlaying());  // not yet at 0.5 s
  Step(4, kDt);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(source_->clip(), track_->clips()[0].audio);

  director_->Pause();
  EXPECT_FALSE(source_->isPlaying());
  director_->Resume();
  EXPECT_TRUE(source_->isPlaying());
  director_->SetRootPlayableSpeed(0);
  EXPECT_FALSE(source_->isPlaying());
  director_->SetRootPlayableSpeed(1);
  EXPECT_TRUE(source_->isPlaying());
  director_->SetEnabled(false);  // a disabled director holds its audio too
  EXPECT_FALSE(source_->isPlaying());
  director_->SetEnabled(true);
  EXPECT_TRUE(source_->isPlaying());

  director_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  // A jump into the span plays from where the time is in the clip.
  director_->SetTime(1.5);
  director_->Play();
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_NEAR(source_->time(), 1.0, 1e-3);
  director_->SetTime(3);
  EXPECT_FALSE(source_->isPlaying());  // past the clip's end
}

TEST_F(TimelineAudioTest, AMutedTrackIsSilentOnlyAfterRebuildGraph) {
  director_->Play();
  Step(8, kDt);
  ASSERT_TRUE(source_->isPlaying());
  track_->SetMuted(true);
  Step(1, kDt);
  EXPECT_TRUE(source_->isPlaying());
  director_->RebuildGraph();
  EXPECT_FALSE(source_->isPlaying());
  Step(2, kDt);
  EXPECT_FALSE(source_->isPlaying());

  track_->SetMuted(false);
  director_->RebuildGraph();
  EXPECT_TRUE(source_->isPlaying());  // back where the timeline is: 1.375 s, 0.875 s into the clip
  EXPECT_NEAR(source_->time(), 0.875, 1e-3);
}

TEST_F(TimelineTest, ATemplateAudioTrackLoadsItsClipByKey) {
  engine::RegisterAudioComponents();
  testsupport::TempDir tree;
  std::filesystem::create_directories(tree.File("Assets/Res/Audio"));
  {
    const std::vector<std::uint8_t> wav =
        audiotest::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, std::vector<float>(4000, 0.5f));
    std::ofstream(tree.File("Assets/Res/Audio/Creak.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  }
  ASSERT_TRUE(engine::ContentSystem::Instance().MountSourceTree(tree.path()));
  engine::GameObject* gate = Instantiate(R"({"name": "Gate", "components": [{"type": "PlayableDirector",
      "wrapMode": "None", "tracks": [
      {"name": "Creak", "kind": "Audio", "binding": "Door",
       "clips": [{"clip": "Assets/Res/Audio/Creak.wav", "start": 0.25}]}]}],
    "children": [{"name": "Door", "components": [{"type": "AudioSource", "playOnAwake": false}]}]})");
  ASSERT_NE(gate, nullptr);
  auto* director = gate->GetComponent<PlayableDirector>();
  auto* source = gate->transform()->Find("Door")->gameObject()->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(StepUntil([&] { return source->isPlaying(); }));
  EXPECT_DOUBLE_EQ(director->duration(), 0.75);  // the half-second clip from 0.25 s
  EXPECT_TRUE(StepUntil([&] { return director->state() == engine::PlayState::Paused; }));  // None: stops at the end
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
