// Builds small RIFF/WAVE files for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace webtest {

struct WavFormat {
  int channels = 1;
  int frequency = 44100;
  int bits = 16;
  std::uint16_t tag = 1;    // 1 integer PCM, 3 float
  bool extensible = false;  // write the 40-byte extensible format header with `tag` as sub-format
  std::optional<int> blockAlign{};  // default channels × bits / 8
};

// "RIFF" + "WAVE" + "fmt " + an optional extra chunk (id and payload, padded to even size) + "data"
// whose declared size is `declaredSize` when given, else the true size.
inline std::vector<std::uint8_t> WavBytes(const WavFormat& f, const std::vector<std::uint8_t>& samples,
                                          const std::string& extraId = "", const std::string& extraPayload = "",
                                          std::optional<std::uint32_t> declaredSize = std::nullopt) {
  std::vector<std::uint8_t> out;
  auto u16 = [&](std::uint32_t v) { out.push_back(v & 255); out.push_back((v >> 8) & 255); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  auto text = [&](const std::string& s) { out.insert(out.end(), s.begin(), s.end()); };
  const int align = f.blockAlign.value_or(f.channels * f.bits / 8);
  text("RIFF");
  u32(0);  // patched below
  text("WAVE");
  text("fmt ");
  u32(f.extensible ? 40 : 16);
  u16(f.extensible ? 0xFFFE : f.tag);
  u16(f.channels);
  u32(f.frequency);
  u32(f.frequency * align);
  u16(align);
  u16(f.bits);
  if (f.extensible) {
    u16(22);
    u16(f.bits);
    u32(0);
    u16(f.tag);  // the sub-format GUID begins with the format tag
    text(std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14));
  }
  if (!extraId.empty()) {
    text(extraId);
    u32(static_cast<std::uint32_t>(extraPayload.size()));
    text(extraPayload);
    if (extraPayload.size() % 2) out.push_back(0);
  }
  text("data");
  u32(declaredSize.value_or(static_cast<std::uint32_t>(samples.size())));
  out.insert(out.end(), samples.begin(), samples.end());
  const std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = (riff >> (8 * i)) & 255;
  return out;
}

}  // namespace webtest
