// Test sounds: patterns, clips and encoded files.
#include "tests/engine/audio/sound_files.h"

#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace audiotest {

// Makes interleaved float samples and passes them on in one of two ways: wrapped in memory as a
// clip, or written through libsndfile to a temporary file and read back as bytes. A separate
// function reduces samples to their level. The channel count travels beside the samples, so a
// caller must pass the same count at each step. It must be above zero, since it divides the sample
// count to give frames.
std::vector<float> Sine(int channels, int frequency, std::size_t frames, double hz, float amplitude) {
  std::vector<float> out;
  out.reserve(frames * channels);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / frequency));
    for (int c = 0; c < channels; ++c) out.push_back(v);
  }
  return out;
}

std::shared_ptr<engine::AudioClip> Clip(int channels, int frequency, std::vector<float> samples) {
  engine::WavData data;
  data.channels = channels;
  data.frequency = frequency;
  // Counted in frames and taken before the move below: 8 samples in 2 channels give 4.
  data.samples = samples.size() / channels;
  data.data = std::move(samples);
  return std::make_shared<engine::AudioClip>(std::move(data));
}

std::vector<std::uint8_t> Encode(int format, int channels, int frequency, const std::vector<float>& samples) {
  testsupport::TempDir dir;
  const std::string path = dir.File("sound").string();
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = frequency;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // A failed open leaves no handle to ask, so the null argument fetches the library's last open
  // error.
  if (!file) throw std::runtime_error(sf_strerror(nullptr));
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  // Closing completes the header and flushes the data, so it must precede the read.
  sf_close(file);
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Rms(std::span<const float> values) {
  double sum = 0;
  for (float v : values) sum += static_cast<double>(v) * v;
  // Empty input gives 0 instead of dividing zero by zero.
  return values.empty() ? 0 : std::sqrt(sum / static_cast<double>(values.size()));
}

}  // namespace audiotest
