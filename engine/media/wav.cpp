// RIFF/WAVE sound files: the format header and the samples as floats.
#include "engine/media/wav.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Turns RIFF/WAVE bytes into interleaved floats. ParseWav walks the chunks, keeps the format it
// meets and stops at the first data chunk, so the format has to come earlier in the file.
// CheckFormat then vets the header before any division or sample read depends on it, and Sample
// converts the values one by one.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 64;

// The top byte is widened to unsigned first, since shifting it by 24 as an int could run into the
// sign bit.
std::uint32_t ReadU32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  std::uint32_t frequency = 0;
  int blockAlign = 0;
  int bits = 0;
};

Status Failure(std::string message) { return Status(StatusCode::invalid_data, "bad WAV file: " + std::move(message)); }

// Relies on CheckFormat having passed: a float that is not 32 bits is read as 64, and the last
// integer case is taken as 32. Stored floats are returned without clamping, and memcpy copes with
// an unaligned p.
float Sample(const std::uint8_t* p, const Format& f) {
  if (f.tag == kFormatFloat) {
    if (f.bits == 32) {
      float v;
      std::memcpy(&v, p, 4);
      return v;
    }
    double v;
    std::memcpy(&v, p, 8);
    return static_cast<float>(v);
  }
  switch (f.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127 / 128.
    case 8: return (int(p[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(ReadU16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that the shift back down by 8 extends the
      // sign: FF FF FF becomes 0xFFFFFF00, then -1.
      std::int32_t v = static_cast<std::int32_t>(std::uint32_t{p[0]} << 8 | std::uint32_t{p[1]} << 16 |
                                                 std::uint32_t{p[2]} << 24) >> 8;
      return v / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<std::int32_t>(ReadU32(p)) / 2147483648.0);
  }
}

std::optional<std::string> CheckFormat(const Format& f) {
  if (f.tag != kFormatPcm && f.tag != kFormatFloat) return "unsupported sample format " + std::to_string(f.tag);
  if (f.channels < 1 || f.channels > kMaxChannels) return "bad channel count " + std::to_string(f.channels);
  if (f.frequency == 0 || f.frequency > 1000000) return "bad sample rate " + std::to_string(f.frequency);
  const bool bits_ok = f.tag == kFormatPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                           : (f.bits == 32 || f.bits == 64);
  if (!bits_ok) return "unsupported sample size " + std::to_string(f.bits);
  // Only tightly packed frames pass, such as 4 bytes for 16-bit stereo. ParseWav counts on this
  // when it steps by value size and divides by blockAlign, which cannot be zero after this check.
  if (f.blockAlign != f.channels * f.bits / 8) return "bad block size " + std::to_string(f.blockAlign);
  return std::nullopt;
}
}  // namespace

Result<WavData> ParseWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Failure("no RIFF/WAVE header");
  }
  std::optional<Format> format;
  const std::uint8_t* data = nullptr;
  std::size_t data_size = 0;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::size_t size = ReadU32(chunk + 4);
    // What really follows the chunk header, as opposed to the size the file claims.
    const std::size_t available = bytes.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) return Failure("short format chunk");
      Format f;
      f.tag = ReadU16(chunk + 8);
      f.channels = ReadU16(chunk + 10);
      f.frequency = ReadU32(chunk + 12);
      f.blockAlign = ReadU16(chunk + 20);
      f.bits = ReadU16(chunk + 22);
      if (f.tag == kFormatExtensible) {
        if (size < 40) return Failure("short extensible format chunk");
        f.tag = ReadU16(chunk + 8 + 24);  // the first two bytes of the sub-format GUID
      }
      format = f;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      data_size = std::min(size, available);
      break;
    }
    if (size > available) break;
    // Chunks start on even offsets and the padding byte is not part of the size: a size of 5
    // advances by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  if (!format) return Failure("no format chunk before the samples");
  if (!data) return Failure("no data chunk");
  if (std::optional<std::string> problem = CheckFormat(*format)) return Failure(*problem);

  WavData wav;
  wav.channels = format->channels;
  wav.frequency = static_cast<int>(format->frequency);
  wav.bitsPerSample = format->bits;
  // Integer division drops a partial last frame: 10 bytes in blocks of 4 make 2 frames.
  wav.samples = data_size / format->blockAlign;
  const std::size_t bytes_per_value = format->bits / 8;
  wav.data.resize(wav.samples * wav.channels);
  for (std::size_t i = 0; i < wav.data.size(); ++i) wav.data[i] = Sample(data + i * bytes_per_value, *format);
  return wav;
}

}  // namespace engine
