// Reading RIFF/WAVE sound files: the sample formats, the chunk walk, and what is refused.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/media/wav.h"
#include "tests/engine/media/wav_bytes.h"

namespace webtest {
namespace {

// WavBytes assembles each file in memory, ParseWav reads it, and table-driven loops compare either
// the decoded fields or the exact refusal. FloatBytes supplies payloads for the float format by
// copying the values' raw bytes in host order, which matches WAV's little-endian layout only on a
// little-endian host.
std::vector<std::uint8_t> FloatBytes(std::initializer_list<float> values) {
  std::vector<std::uint8_t> out(values.size() * 4);
  std::memcpy(out.data(), values.begin(), out.size());
  return out;
}

TEST(WavParseTest, SampleFormatsBecomeFloats) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    int channels;
    int frequency;
    // Counts frames, not single values: the stereo case holds four 16-bit values and expects 2.
    std::uint64_t samples;
    std::vector<float> data;
  };
  // Integers are divided by half their range: 16-bit 0x8000 is -32768, giving -1, and 0x7FFF gives
  // 32767/32768. 8-bit samples are unsigned around 128, so 192 becomes 64/128 = 0.5. In the last
  // case 1000 bytes are declared but 3 exist, and with 2-byte frames one frame remains.
  const Case cases[] = {
      {"16-bit stereo", WavBytes({.channels = 2, .frequency = 22050, .bits = 16}, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0x00, 0x00}),
       2, 22050, 2, {-1.0f, 32767 / 32768.0f, 0.5f, 0.0f}},
      {"8-bit mono", WavBytes({.bits = 8}, {0, 128, 255}), 1, 44100, 3, {-1.0f, 0.0f, 127 / 128.0f}},
      {"24-bit", WavBytes({.bits = 24}, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40}), 1, 44100, 2, {-1.0f, 0.5f}},
      {"32-bit integer", WavBytes({.bits = 32}, {0, 0, 0, 0xC0}), 1, 44100, 1, {-0.5f}},
      {"32-bit float", WavBytes({.bits = 32, .tag = 3}, FloatBytes({0.25f, -0.75f})), 1, 44100, 2, {0.25f, -0.75f}},
      {"extensible PCM", WavBytes({.channels = 2, .bits = 16, .extensible = true}, {0x00, 0x40, 0x00, 0xC0}), 2, 44100, 1,
       {0.5f, -0.5f}},
      {"odd-sized chunk before the samples", WavBytes({.bits = 8}, {192}, "LIST", "abc"), 1, 44100, 1, {0.5f}},
      {"data size past the end: whole frames only", WavBytes({.bits = 16}, {0x00, 0x40, 0x00}, "", "", 1000), 1, 44100, 1,
       {0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Result<engine::WavData> wav = engine::ParseWav(c.file);
    ASSERT_TRUE(wav) << wav.message();
    EXPECT_EQ(wav->channels, c.channels);
    EXPECT_EQ(wav->frequency, c.frequency);
    EXPECT_EQ(wav->samples, c.samples);
    // Exact float comparison works because the divisors are powers of two and these values fit a
    // float without rounding.
    EXPECT_EQ(wav->data, c.data);
  }
}

TEST(WavParseTest, BrokenFilesAreRefusedWithAReason) {
  const std::vector<std::uint8_t> whole = WavBytes({}, {});
  // With no samples the file ends in the data chunk's 4-byte id and 4-byte size, so dropping 8
  // bytes leaves a complete format chunk and nothing after it.
  const std::vector<std::uint8_t> no_data(whole.begin(), whole.end() - 8);  // without the data chunk header
  const std::vector<std::uint8_t> not_riff = {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    std::string error;
  };
  // The block size is set by hand where the default would be off: 4 bits × 1 channel / 8 rounds
  // down to 0, and 12 bits to 1. In the last case it is itself the error, as 16-bit stereo needs 4
  // bytes per frame, not 2.
  const Case cases[] = {
      {"empty", {}, "bad WAV file: no RIFF/WAVE header"},
      {"not RIFF", not_riff, "bad WAV file: no RIFF/WAVE header"},
      {"no data chunk", no_data, "bad WAV file: no data chunk"},
      {"compressed samples", WavBytes({.bits = 4, .tag = 2, .blockAlign = 1}, {1}), "bad WAV file: unsupported sample format 2"},
      {"12-bit samples", WavBytes({.bits = 12, .blockAlign = 2}, {1, 2}), "bad WAV file: unsupported sample size 12"},
      {"no channels", WavBytes({.channels = 0, .bits = 16, .blockAlign = 2}, {1, 2}), "bad WAV file: bad channel count 0"},
      {"wrong block size", WavBytes({.channels = 2, .bits = 16, .blockAlign = 2}, {1, 2}), "bad WAV file: bad block size 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Result<engine::WavData> wav = engine::ParseWav(c.file);
    EXPECT_EQ(wav.code(), engine::StatusCode::invalid_data);
    EXPECT_EQ(wav.message(), c.error);
  }
}

}  // namespace
}  // namespace webtest
