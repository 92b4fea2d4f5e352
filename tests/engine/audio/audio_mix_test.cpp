// The mix: volumes, the listener, distance attenuation, resampling, positional one-shots, and how
// many output frames each frame makes.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_system.h"
#include "engine/content/object_template.h"
#include "tests/engine/audio/audio_fixture.h"
#include "tests/support/temp_dir.h"

namespace audiotest {
namespace {

// A looping constant: the mix of a source of it is its gain × 0.5 in every value.
std::shared_ptr<engine::AudioClip> Constant() { return Clip(1, 48000, std::vector<float>(480, 0.5f)); }

TEST_F(AudioTest, OneSourceMixesAtItsVolumeTimesTheClipsRms) {
  const std::vector<float> tone = Sine(2, 44100, 44100, 441, 0.8f);
  for (float volume : {1.0f, 0.5f, 0.1f}) {
    SCOPED_TRACE(volume);
    engine::AudioSource* source = Source(Clip(2, 44100, tone));
    source->SetVolume(volume);
    source->SetLoop(true);
    source->Play();
    Step(32, kDt);  // 0.5 s: whole half periods of the tone
    // Linear interpolation takes a little off a tone resampled from 44.1 kHz.
    EXPECT_NEAR(Rms(LastSteps(32)), volume * Rms(tone), 1e-3 * volume);
    engine::Destroy(source->gameObject());
  }
}

TEST_F(AudioTest, ListenerVolumePauseMuteAndDisabledListener) {
  engine::AudioSource* source = Source(Constant());
  source->SetLoop(true);
  source->Play();
  Step(1, kDt);
  EXPECT_FLOAT_EQ(LastSteps(1)[0], 0.5f);

  engine::AudioListener::SetVolume(0.5f);
  Step(1, kDt);
  EXPECT_FLOAT_EQ(LastSteps(1)[0], 0.25f);
  engine::AudioListener::SetVolume(1);

  source->SetMute(true);
  Step(1, kDt);
  EXPECT_EQ(Rms(LastSteps(1)), 0);
  EXPECT_TRUE(source->isPlaying());
  source->SetMute(false);

  // Without an enabled listener the game is silent, and its sounds go on.
  source->SetLoop(false);
  source->SetTimeSamples(0);
  listener_->SetEnabled(false);
  Step(1, kDt);
  EXPECT_EQ(Rms(LastSteps(1)), 0);
  EXPECT_FALSE(source->isPlaying());  // the clip of 480 frames ended unheard
  listener_->SetEnabled(true);

  // A paused listener holds every source where it is.
  source->SetLoop(true);
  source->Play();
  engine::AudioListener::SetPause(true);
  Step(3, kDt);
  EXPECT_EQ(Rms(LastSteps(3)), 0);
  EXPECT_EQ(source->timeSamples(), 0u);
  engine::AudioListener::SetPause(false);
  Step(1, kDt);
  EXPECT_FLOAT_EQ(LastSteps(1)[0], 0.5f);
}

TEST_F(AudioTest, PositionalSourcesFallOffWithDistance) {
  struct Case {
    float distance;
    float blend;
    float gain;
  };
  // minDistance 2, maxDistance 20: 2 / d between them.
  const Case cases[] = {
      {1, 1, 1},  {2, 1, 1},      {4, 1, 0.5f},  {8, 1, 0.25f},  {20, 1, 0.1f},
      {50, 1, 0.1f},  // no quieter past maxDistance
      {8, 0, 1},  {8, 0.5f, 0.625f},
  };
  listener_->transform()->SetPosition({10, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << ", blend " << c.blend);
    engine::AudioSource* source = Source(Constant(), {10, 0, c.distance});
    source->SetSpatialBlend(c.blend);
    source->SetMinDistance(2);
    source->SetMaxDistance(20);
    source->SetLoop(true);
    source->Play();
    Step(1, kDt);
    EXPECT_NEAR(LastSteps(1)[0], 0.5f * c.gain, 1e-6);
    EXPECT_NEAR(LastSteps(1)[1], 0.5f * c.gain, 1e-6);
    engine::Destroy(source->gameObject());
  }
}

TEST_F(AudioTest, ClipsAtOtherRatesAreInterpolated) {
  // A ramp at 24 kHz: every other output frame falls halfway between two of its frames.
  std::vector<float> ramp(2400);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 2400;
  engine::AudioSource* source = Source(Clip(1, 24000, ramp));
  source->Play();
  Step(1, kDt);
  const std::span<const float> mixed = LastSteps(1);
  for (std::size_t frame : {0u, 1u, 2u, 3u, 501u, 748u, 749u}) {
    SCOPED_TRACE(frame);
    EXPECT_NEAR(mixed[2 * frame], static_cast<float>(frame) / 2 / 2400, 1e-6);
    EXPECT_EQ(mixed[2 * frame], mixed[2 * frame + 1]);
  }
}

TEST_F(AudioTest, PlayClipAtPointSoundsFromThereAndRemovesItsObject) {
  listener_->transform()->SetPosition({0, 0, 0});
  engine::AudioSource* shot = engine::AudioSource::PlayClipAtPoint(Clip(1, 48000, std::vector<float>(2 * kFramesPerStep, 0.5f)), {0, 4, 0}, 0.8f);
  ASSERT_NE(engine::GameObject::Find("One shot audio"), nullptr);
  EXPECT_EQ(shot->spatialBlend(), 1);
  Step(1, kDt);
  EXPECT_NEAR(LastSteps(1)[0], 0.8f * 0.5f / 4, 1e-6);  // volume 0.8 at 4 × the default minDistance 1
  EXPECT_NE(engine::GameObject::Find("One shot audio"), nullptr);
  Step(1, kDt);  // its clip ends with this frame's mix
  EXPECT_EQ(engine::GameObject::Find("One shot audio"), nullptr);
  Step(1, kDt);
  EXPECT_EQ(Rms(LastSteps(1)), 0);
}

TEST_F(AudioTest, EachFrameMixesItsShareOfOutputFrames) {
  struct Case {
    float dt;
    int frames;
  };
  for (const Case& c : {Case{1.0f / 60, 600}, Case{0.7f, 10}, Case{1.0f / 30, 7}, Case{0.0001f, 1000}}) {
    SCOPED_TRACE(c.dt);
    engine_ = std::make_unique<engine::Engine>();
    std::size_t values = 0;
    engine::AudioSystem::Current().SetOutput([&values](std::span<const float> stereo) { values += stereo.size(); });
    Step(c.frames, c.dt);
    const auto expected = static_cast<std::size_t>(std::floor(double(c.frames) * c.dt * 48000 + 1e-6));
    EXPECT_EQ(values, 2 * expected);
    EXPECT_EQ(engine::AudioSystem::Current().framesMixed(), expected);
  }
}

TEST_F(AudioTest, TemplateSourcesLoadTheirClipByKeyAndPlayOnAwake) {
  engine::RegisterAudioComponents();
  testsupport::TempDir tree;
  std::filesystem::create_directories(tree.File("Assets/Res/Audio"));
  {
    const std::vector<std::uint8_t> wav = Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000, std::vector<float>(960, 0.5f));
    std::ofstream(tree.File("Assets/Res/Audio/Hum.wav"), std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
  }
  ASSERT_TRUE(engine::ContentSystem::Instance().MountSourceTree(tree.path()));
  auto parsed = engine::ObjectTemplate::Parse(R"({"name": "Hum", "components": [{"type": "AudioSource",
      "clip": "Assets/Res/Audio/Hum.wav", "loop": true, "volume": 0.5, "spatialBlend": 0.25, "minDistance": 3,
      "maxDistance": 30, "pitch": 1}]})");
  ASSERT_TRUE(parsed) << parsed.message();
  engine::GameObject* hum = (*parsed)->Instantiate(nullptr);
  auto* source = hum->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->loop());
  EXPECT_EQ(source->minDistance(), 3);
  EXPECT_EQ(source->maxDistance(), 30);
  EXPECT_TRUE(StepUntil([&] { return source->isPlaying(); }));
  Step(1, kDt);
  EXPECT_NEAR(LastSteps(1)[0], 0.25f, 1e-4);
}

}  // namespace
}  // namespace audiotest
