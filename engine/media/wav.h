// RIFF/WAVE sound files: the format header and the samples as floats.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// A decoded sound: `samples` frames of `channels` interleaved values in -1..1.
struct WavData {
  int channels = 0;
  int frequency = 0;       // frames per second
  int bitsPerSample = 0;   // as stored in the file
  std::uint64_t samples = 0;
  std::vector<float> data;  // samples × channels values
};

// Reads integer PCM of 8, 16, 24 or 32 bits and IEEE floats of 32 or 64 bits, plain or in the
// extensible format header. Chunks other than "fmt " and "data" are skipped. A "data" chunk whose
// size runs past the end of the file is read up to the last whole frame present. Anything else is
// invalid_data ("bad WAV file: <why>").
Result<WavData> ParseWav(std::span<const std::uint8_t> bytes);

}  // namespace engine
