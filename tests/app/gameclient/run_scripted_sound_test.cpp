// gameclient run --audio-out of a game whose script plays sound through Common.Utils.AudioManager:
// a looping sound effect started and stopped, then music, each heard at its volume.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/audio/sound_files.h"
#include "tests/app/gameclient/demo_tree.h"
#include "tests/support/process.h"
#include "tests/support/launcher_client.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr std::size_t kPerFrame = kRate / 60;  // output frames per 1/60 s game frame
constexpr float kAmplitude = 0.8f;
constexpr int kFrames = 70;

using testsupport::launcher::WriteFile;

// 0.1 s of a sine at hz (whole periods, so it loops without a click), as a 16-bit WAV.
void WriteTone(const fs::path& path, double hz) {
  const auto wav = audiotest::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, audiotest::Sine(1, kRate, kRate / 10, hz, kAmplitude));
  WriteFile(path, std::string(wav.begin(), wav.end()));
}

// The demo's launcher files, a boot scene with only the game entry, and a script that asks for a
// looping sound at volume 0.5 in frame 10, stops it in frame 30, and starts music at volume 0.25 in
// frame 40.
class SoundGame {
 public:
  SoundGame() {
    gameclient_test::CopyDemoLauncher(tree());
    WriteFile(tree() / "Resources/Scenes/Boot.template.json",
          R"({ "name": "Boot", "children": [ { "name": "GameEntry", "components": [ { "type": "Game.GameEntry" } ] } ] })");
    WriteFile(tree() / "Assets/Configs/LuaMapFile.txt", R"({"target": []})");
    WriteFile(tree() / "Assets/Res/Text/English.txt", R"({"keys": [], "values": []})");
    WriteFile(tree() / "Assets/Scripts/Main.txt", R"(
local sound
function Update()
  local frame = engine.Time.frameCount
  local audio = Common.Utils.AudioManager.Instance
  if frame == 10 then
    audio.SoundVolume = 0.5
    sound = audio:PlaySound("Assets/Res/Audio/Tone.wav", true, function()
      print("sound ended at frame " .. engine.Time.frameCount)
    end)
    print("sound " .. sound .. " asked for at frame " .. frame)
  elseif frame == 30 then
    audio:StopSound(sound)
  elseif frame == 40 then
    audio:SetMusicVolume(0.25)
    audio:PlayBGM("Assets/Res/Audio/Music.wav", true)
  end
end
)");
    WriteTone(tree() / "Assets/Res/Audio/Tone.wav", 1000);
    WriteTone(tree() / "Assets/Res/Audio/Music.wav", 500);
  }
  fs::path tree() const { return dir_.File("tree"); }
  fs::path File(const char* name) const { return dir_.File(name); }
  std::string Log() const {
    std::ifstream in(File("run.log"));
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

 private:
  testsupport::TempDir dir_;
};

// The mix's left and right values, interleaved.
std::vector<float> ReadMix(const fs::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
    return {};
  }
  std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  return samples;
}

// RMS of game frames [from, to) (0-based: game frame N's mix is index N - 1).
double Rms(const std::vector<float>& mix, std::size_t from, std::size_t to) {
  return audiotest::Rms(std::span<const float>(mix).subspan(2 * from * kPerFrame, 2 * (to - from) * kPerFrame));
}
// The first frame index from `from` on whose mix is not silent (kFrames when none is).
std::size_t FirstSounding(const std::vector<float>& mix, std::size_t from) {
  for (std::size_t i = from; i < kFrames; ++i) {
    if (Rms(mix, i, i + 1) > 0) return i;
  }
  return kFrames;
}

TEST(RunScriptedSound, TheMixHoldsTheSoundAndTheMusicAtTheirVolumes) {
  SoundGame game;
  // A process of its own: sound ids count from 0 for the whole run.
  const auto run = testsupport::RunCommand(testsupport::GameclientCommand() + " run '" + game.tree().string() + "' --data '" +
                                           game.File("data").string() + "' --frames " + std::to_string(kFrames) +
                                           " --audio-out '" + game.File("mix.wav").string() + "' --log '" +
                                           game.File("run.log").string() + "' --quiet");
  ASSERT_EQ(run.exit_code, 0) << run.err << game.Log();
  const std::string log = game.Log();
  EXPECT_NE(log.find("sound 0 asked for at frame 10"), std::string::npos) << log;
  // Stopped in frame 30's update; its end is polled by its task, which frames run after the updates.
  EXPECT_NE(log.find("sound ended at frame 30"), std::string::npos) << log;
  EXPECT_NE(log.find("AudioManager PlaySound Assets/Res/Audio/Tone.wav"), std::string::npos) << log;
  EXPECT_NE(log.find("AudioManager PlayBGM Assets/Res/Audio/Music.wav"), std::string::npos) << log;

  const std::vector<float> mix = ReadMix(game.File("mix.wav"));
  ASSERT_EQ(mix.size(), 2 * kFrames * kPerFrame);
  const double tone = kAmplitude / std::sqrt(2.0);
  // Silence until the clip has loaded, a frame or two after it was asked for in frame 10.
  const std::size_t sound = FirstSounding(mix, 0);
  EXPECT_GE(sound, 10u);
  EXPECT_LE(sound, 12u);
  EXPECT_NEAR(Rms(mix, sound, 29), 0.5 * tone, 2e-3);
  // Stopped in frame 30's update: silent from that frame's mix until the music.
  const std::size_t music = FirstSounding(mix, 29);
  EXPECT_GE(music, 40u);
  EXPECT_LE(music, 42u);
  EXPECT_NEAR(Rms(mix, music, kFrames), 0.25 * tone, 2e-3);
}

}  // namespace
