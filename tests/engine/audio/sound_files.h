// Sounds for the audio tests: sample patterns, clips made from them, and files encoded with
// libsndfile in a temporary folder.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/content/audio_clip.h"

namespace audiotest {

// `frames` frames of a sine of `hz` at `amplitude`, on every one of `channels` channels.
std::vector<float> Sine(int channels, int frequency, std::size_t frames, double hz, float amplitude);
// A clip of the interleaved samples.
std::shared_ptr<engine::AudioClip> Clip(int channels, int frequency, std::vector<float> samples);
// The sound encoded as a file of libsndfile's `format` (SF_FORMAT_WAV | SF_FORMAT_PCM_16, ...), as bytes.
std::vector<std::uint8_t> Encode(int format, int channels, int frequency, const std::vector<float>& samples);
// Root mean square of the values.
double Rms(std::span<const float> values);

}  // namespace audiotest
