// Decoding sound files: WAV, Ogg Vorbis and FLAC made here with libsndfile, clips from content keys,
// and what is refused.
#include <gtest/gtest.h>

#include <sndfile.h>

#include "engine/audio/sound_decoder.h"
#include "engine/content/asset_decoder.h"
#include "tests/engine/audio/sound_files.h"

namespace audiotest {
namespace {

// Encodes generated tones in memory and decodes them again, so the expected samples are known
// without any sound files on disk. The first test compares the raw decoder's output with the tone,
// the second goes through the asset decoder by content key and checks the resulting clip, and the
// third feeds both decoders bytes they must refuse with an error.
TEST(SoundDecodeTest, EachFormatDecodesToItsSamples) {
  constexpr int kFrames = 4410;
  const std::vector<float> stereo = Sine(2, 44100, kFrames, 441, 0.5f);
  struct Case {
    const char* name;
    int format;
    int bits;
    double tolerance;  // per sample: 16-bit rounding, or what a lossy codec may change
  };
  // One 16-bit step is 1/32768, about 0.00003. Vorbis keeps no fixed sample size, so its bits are
  // 0, and being lossy it gets a far wider tolerance.
  const Case cases[] = {
      {"16-bit WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16, 1.0 / 32768},
      {"float WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32, 1e-7},
      {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16, 1.0 / 32768},
      {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0, 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Result<engine::WavData> sound = engine::DecodeSound(Encode(c.format, 2, 44100, stereo));
    ASSERT_TRUE(sound) << sound.message();
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->frequency, 44100);
    EXPECT_EQ(sound->bitsPerSample, c.bits);
    // Samples are counted per channel, 4410, while the data holds both channels interleaved, 8820
    // values.
    ASSERT_EQ(sound->samples, kFrames);
    // Has to stop the test on a mismatch, because the loop below indexes both vectors by the
    // tone's size.
    ASSERT_EQ(sound->data.size(), stereo.size());
    double worst = 0;
    // Keeps the largest error of any single value; an average could hide one bad sample.
    for (std::size_t i = 0; i < stereo.size(); ++i) worst = std::max(worst, std::abs(double(sound->data[i]) - stereo[i]));
    EXPECT_LE(worst, c.tolerance);
    EXPECT_NEAR(Rms(sound->data), Rms(stereo), 0.01);
  }
}

TEST(SoundDecodeTest, ContentKeysOfEachExtensionLoadAsClips) {
  const std::vector<float> mono = Sine(1, 22050, 2205, 220, 0.25f);
  struct Case {
    const char* key;
    int format;
  };
  for (const Case& c : {Case{"Assets/Res/Audio/A.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                        Case{"Assets/Res/Audio/A.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                        Case{"Assets/Res/Audio/A.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}}) {
    SCOPED_TRACE(c.key);
    // The resource type is left open as Any, so the cast below is what proves that an audio clip
    // came back.
    auto decoded = engine::DecodeAsset(c.key, engine::ResourceType::Any, Encode(c.format, 1, 22050, mono), nullptr);
    ASSERT_TRUE(decoded) << decoded.message();
    auto clip = std::dynamic_pointer_cast<engine::AudioClip>(*decoded);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), c.key);
    EXPECT_EQ(clip->samples(), 2205u);
    // 2205 samples / 22050 per second = 0.1 s.
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    // A copy shares the samples instead of copying them.
    auto copy = std::dynamic_pointer_cast<engine::AudioClip>(clip->Clone());
    EXPECT_EQ(copy->interleaved(), clip->interleaved());
  }
}

TEST(SoundDecodeTest, BytesThatAreNoSoundAreRefused) {
  std::vector<std::uint8_t> wav = Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, Sine(1, 8000, 100, 100, 0.5f));
  // Twelve bytes hold just the RIFF tag, the size and the WAVE tag, and end before the format
  // chunk.
  const std::vector<std::uint8_t> header_only(wav.begin(), wav.begin() + 12);
  const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
  for (const auto& bytes : {std::vector<std::uint8_t>{}, text, header_only}) {
    engine::Result<engine::WavData> sound = engine::DecodeSound(bytes);
    ASSERT_FALSE(sound);
    EXPECT_EQ(sound.code(), engine::StatusCode::invalid_data);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // message's prefix and leaves the rest free.
    EXPECT_EQ(sound.message().rfind("cannot decode the sound: ", 0), 0u) << sound.message();
  }
  // The same text under a sound's key: the asset decoder reports the same status code as the raw
  // one.
  auto asset = engine::DecodeAsset("Assets/Res/Audio/Broken.ogg", engine::ResourceType::Any, text, nullptr);
  EXPECT_EQ(asset.code(), engine::StatusCode::invalid_data);
}

}  // namespace
}  // namespace audiotest
