// Decoding sound files held in memory (WAV, Ogg Vorbis, FLAC) to float samples.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/status.h"
#include "engine/media/wav.h"

namespace engine {

// The sound in `bytes`, recognised from its contents: `samples` frames of `channels` interleaved
// values in -1..1 at `frequency` frames per second; bitsPerSample is the stored integer or float
// size (0 for compressed formats such as Vorbis). Anything the decoder cannot read is invalid_data
// ("cannot decode the sound: <why>").
Result<WavData> DecodeSound(std::span<const std::uint8_t> bytes);

}  // namespace engine
