// Audio manager tests' ground: a fresh engine whose content is a source tree in a temporary folder
// holding a short tone, a looping tone and a text that is no sound; frames step as the client's
// scheduler runs them (the resource manager's starts, then the engine's frame), and the mix is caught.
#pragma once

#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/content/content_system.h"
#include "resources/res_manager.h"
#include "tests/engine/audio/sound_files.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace audiomgrtest {

using Common::Utils::AudioManager;
using Common::Utils::ResManager;

inline const std::string kBlip = "Assets/Res/Audio/Blip.wav";      // 0.1 s, 1 kHz at 0.5
inline const std::string kMusic = "Assets/Res/Audio/Music.wav";    // 0.1 s, 500 Hz at 0.5
inline const std::string kText = "Assets/Res/Text/NotASound.txt";  // a text asset
inline const std::string kMissing = "Assets/Res/Audio/Missing.wav";
inline constexpr float kAmplitude = 0.5f;

class AudioManagerTest : public testsupport::EngineTest {
 protected:
  // 1/64 s frames (a float holds it exactly): 750 output frames each; the 0.1 s tone lasts 6.4 frames.
  static constexpr float kDt = 1.0f / 64;
  static constexpr std::size_t kFramesPerStep = 750;

  AudioManagerTest() {
    WriteSound(kBlip, 1000);
    WriteSound(kMusic, 500);
    WriteText(kText, "not a sound");
    EXPECT_TRUE(engine::ContentSystem::Instance().MountSourceTree(tree_.path()));
    engine::AudioSystem::Current().SetOutput([this](std::span<const float> stereo) {
      mix_.insert(mix_.end(), stereo.begin(), stereo.end());
    });
    // Each test is a run of its own: its sound ids start from 0.
    AudioManager::curId = 0;
    manager_ = AudioManager::Instance();
  }

  // One frame as the client's scheduler runs it.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ResManager::Instance()->OnUpdate();
      Step(1, kDt);
    }
  }
  // Steps frames until `done` holds; false after `limit` frames.
  bool FrameUntil(const std::function<bool()>& done, int limit = 200) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    return done();
  }
  // Root mean square of the last n frames' mix.
  double RmsOfLastFrames(std::size_t n) const {
    const std::size_t values = std::min(n * kFramesPerStep * 2, mix_.size());
    return audiotest::Rms(std::span<const float>(mix_).last(values));
  }
  // Whether anything is filed under the object in the resource manager.
  static bool HasFilings(const engine::Object* owner) {
    const Common::Utils::Owner key(owner);
    ResManager* res = ResManager::Instance();
    auto records = res->m_dictReferAssetInfo.find(key);
    auto handles = res->m_dictObjectAssets.find(key);
    bool live = records != res->m_dictReferAssetInfo.end() && !records->second.empty();
    if (handles != res->m_dictObjectAssets.end()) {
      for (const auto& handle : handles->second) live = live || handle.IsValid();
    }
    return live;
  }

  AudioManager* manager_ = nullptr;
  std::vector<float> mix_;

 private:
  void WriteSound(const std::string& key, double hz) {
    const std::vector<std::uint8_t> wav = audiotest::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000,
                                                            audiotest::Sine(1, 48000, 4800, hz, kAmplitude));
    WriteText(key, std::string(wav.begin(), wav.end()));
  }
  void WriteText(const std::string& key, const std::string& bytes) {
    const std::filesystem::path file = tree_.File(key);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  testsupport::TempDir tree_;
};

}  // namespace audiomgrtest
