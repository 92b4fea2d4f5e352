// gameclient run --audio-out: the mix of a small scripted game written frame by frame to a WAV file.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>

#include "app/gameclient/client_runner.h"
#include "engine/audio/audio_source.h"
#include "tests/app/gameclient/demo_tree.h"
#include "tests/support/launcher_client.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

// The tone and the expected mix share this rate. At 60 game frames a second it gives 48000 / 60 =
// 800 sample frames for each game frame, the number the tests below count in.
constexpr int kRate = 48000;
constexpr float kAmplitude = 0.8f;
// Must equal the "volume" of the Speaker in the boot scene below, since the expected loudness is
// computed from it.
constexpr float kVolume = 0.5f;

using testsupport::launcher::WriteFile;

// 0.1 s of a 1 kHz sine (whole periods, so it loops without a click), as a 16-bit WAV.
void WriteTone(const fs::path& path) {
  // libsndfile creates the file but not its folders.
  fs::create_directories(path.parent_path());
  // 4800 samples at 48 samples a period are exactly 100 periods.
  std::vector<float> tone(kRate / 10);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = kAmplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 1000 * i / kRate));
  SF_INFO info{.frames = 0, .samplerate = kRate, .channels = 1, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .sections = 0, .seekable = 0};
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // On failure this returns from WriteTone only; the AudioGame constructor that called it carries
  // on.
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_writef_float(file, tone.data(), static_cast<sf_count_t>(tone.size()));
  sf_close(file);
}

// The demo's launcher files with a boot scene holding a silent speaker and a script that switches it
// on at frame 20 and off at frame 40, logging the frames it did so at.
class AudioGame {
 public:
  AudioGame() {
    // The copy comes first, so that the scene, settings and script written after it are the ones
    // the run finds.
    gameclient_test::CopyDemoLauncher(tree());
    WriteFile(tree() / "Resources/Scenes/Boot.template.json", R"({ "name": "Boot", "children": [
      { "name": "GameEntry", "components": [ { "type": "Game.GameEntry" } ] },
      { "name": "Speaker", "components": [ { "type": "AudioListener" },
        { "type": "AudioSource", "clip": "Assets/Res/Audio/Tone.wav", "loop": true, "volume": 0.5, "enabled": false } ] } ] })");
    WriteFile(tree() / "Assets/Configs/LuaMapFile.txt", R"({"target": []})");
    WriteFile(tree() / "Assets/Res/Text/English.txt", R"({"keys": [], "values": []})");
    WriteFile(tree() / "Assets/Scripts/Main.txt", R"(
function Update()
  local frame = engine.Time.frameCount
  if frame == 20 or frame == 40 then
    engine.GameObject.Find("Speaker"):GetComponent("AudioSource").enabled = frame == 20
    print("speaker " .. tostring(frame == 20) .. " at frame " .. frame)
  end
end
)");
    WriteTone(tree() / "Assets/Res/Audio/Tone.wav");
    // RunClient runs inside the test process, so the audio component types named in the scene are
    // registered here before any test starts a run.
    engine::RegisterAudioComponents();
  }
  fs::path tree() const { return dir_.File("tree"); }
  fs::path File(const char* name) const { return dir_.File(name); }

  // Each path lies under the temporary folder, so the options are usable only while this AudioGame
  // lives. Tests add the frame count, pacing or time-out they need.
  gameclient::RunOptions Options() const {
    gameclient::RunOptions options;
    options.package = tree().string();
    options.data_dir = File("data").string();
    options.log_file = File("run.log").string();
    options.report_file = File("report.json").string();
    options.audio_out = File("mix.wav").string();
    options.quiet = true;
    return options;
  }
  std::string Read(const char* name) const {
    std::ifstream in(File(name));
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

 private:
  testsupport::TempDir dir_;
};

struct Mix {
  SF_INFO info{};
  std::vector<float> samples;  // interleaved left/right
  // Root mean square over both channels of the half-open range [from_frame, to_frame). Frame n
  // starts at index 2 * n because the samples are interleaved stereo. The range must not be empty
  // and must end within the samples; neither is checked.
  double Rms(std::size_t from_frame, std::size_t to_frame) const {
    double sum = 0;
    for (std::size_t i = 2 * from_frame; i < 2 * to_frame; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(2 * (to_frame - from_frame)));
  }
};

// When the file cannot be opened, the failure is recorded and a Mix without samples is returned,
// so callers check the frame count before they call Rms.
Mix ReadMix(const fs::path& path) {
  Mix mix;
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &mix.info);
  if (!file) {
    ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
    return mix;
  }
  mix.samples.resize(static_cast<std::size_t>(mix.info.frames * mix.info.channels));
  // This call counts in frames, not single samples, which is why the buffer was sized as frames
  // times channels.
  sf_readf_float(file, mix.samples.data(), mix.info.frames);
  sf_close(file);
  return mix;
}

TEST(RunAudioOut, TheFileHoldsWhatTheGamePlayedFrameByFrame) {
  AudioGame game;
  gameclient::RunOptions options = game.Options();
  options.frames = 60;
  ASSERT_EQ(gameclient::RunClient(options), 0) << game.Read("run.log");
  const std::string log = game.Read("run.log");
  ASSERT_NE(log.find("speaker true at frame 20"), std::string::npos) << log;
  ASSERT_NE(log.find("speaker false at frame 40"), std::string::npos) << log;

  const Mix mix = ReadMix(game.File("mix.wav"));
  EXPECT_EQ(mix.info.samplerate, kRate);
  EXPECT_EQ(mix.info.channels, 2);
  EXPECT_EQ(mix.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // 60 frames of 1/60 s.
  ASSERT_EQ(mix.info.frames, 48000);
  constexpr std::size_t kPerFrame = 800;
  // Switched on in frame 20's update, the tone sounds from that frame's mix to the one before frame 40.
  EXPECT_EQ(mix.Rms(0, 19 * kPerFrame), 0);
  // Frame 20 is the 20th block of 800, so sound starts at 19 * 800 = 15200 and ends at 39 * 800 =
  // 31200. A sine's RMS is its peak over the square root of 2, here 0.5 * 0.8 / 1.414 = 0.283; the
  // tolerance leaves room for 16-bit rounding.
  EXPECT_NEAR(mix.Rms(19 * kPerFrame, 39 * kPerFrame), kVolume * kAmplitude / std::sqrt(2.0), 1e-3);
  EXPECT_EQ(mix.Rms(39 * kPerFrame, 60 * kPerFrame), 0);
}

TEST(RunAudioOut, ARunEndedByItsTimeOutLeavesAWholeFile) {
  AudioGame game;
  gameclient::RunOptions options = game.Options();
  // At real-time pace this many frames would take far longer than half a second, so the time-out
  // is what ends the run.
  options.frames = 100000;
  options.realtime = true;
  options.timeout = 0.5;
  ASSERT_EQ(gameclient::RunClient(options), gameclient::kExitTimeout);
  std::smatch frames;
  const std::string report = game.Read("report.json");
  ASSERT_TRUE(std::regex_search(report, frames, std::regex(R"("frames": ?(\d+))"))) << report;
  const Mix mix = ReadMix(game.File("mix.wav"));
  // How many frames fit in the half second varies, so the length is checked against the run's own
  // report: 800 sample frames for each frame it counted.
  EXPECT_EQ(mix.info.frames, std::stoll(frames[1]) * 800);
}

TEST(RunAudioOut, AnUnwritablePathIsRefusedBeforeTheRun) {
  AudioGame game;
  gameclient::RunOptions options = game.Options();
  options.audio_out = game.File("no-such-folder/mix.wav").string();
  EXPECT_EQ(gameclient::RunClient(options), gameclient::kExitBadArguments);
  // No report means that the path was rejected before the game started, not when the mix was first
  // written.
  EXPECT_FALSE(fs::exists(game.File("report.json")));
}

}  // namespace
