// The voice mixing loop: whole clip frames added as they are when the clip runs at the output rate,
// linear interpolation otherwise.
#include "engine/audio/voice_mix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/content/audio_clip.h"

namespace engine {

namespace {

// A cursor this close below the end has reached it: stepping by a rate such as 44100 / 48000 sums
// to a hair under the clip's length where the exact sum is the length.
constexpr double kEndSlack = 1e-6;

// The left and right value of clip frame `frame` (channels 1: the same on both sides).
template <int Channels>
inline void Frame(const float* samples, int stride, std::size_t frame, float* left, float* right) {
  const float* f = samples + frame * static_cast<std::size_t>(stride);
  *left = f[0];
  *right = Channels == 1 ? f[0] : f[1];
}

// Clip frames [first, first + n) added to n output frames.
template <int Channels>
void AddWhole(const float* samples, int stride, std::size_t first, float gain, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    float left, right;
    Frame<Channels>(samples, stride, first + i, &left, &right);
    out[2 * i] += gain * left;
    out[2 * i + 1] += gain * right;
  }
}

// n output frames from clip position `start` on, `step` apart; every position is below `length`.
template <int Channels>
void AddInterpolated(const float* samples, int stride, std::size_t length, bool loop, double start, double step,
                     float gain, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const double position = start + static_cast<double>(i) * step;
    const std::size_t at = std::min(static_cast<std::size_t>(position), length - 1);
    const std::size_t next = at + 1 < length ? at + 1 : (loop ? 0 : at);
    const auto t = static_cast<float>(position - static_cast<double>(at));
    float l0, r0, l1, r1;
    Frame<Channels>(samples, stride, at, &l0, &r0);
    Frame<Channels>(samples, stride, next, &l1, &r1);
    out[2 * i] += gain * (l0 + (l1 - l0) * t);
    out[2 * i + 1] += gain * (r0 + (r1 - r0) * t);
  }
}

// A looping cursor past the end, back into the clip (one within the slack of the end is at the start).
double Wrapped(double position, const AudioClip& clip) {
  const auto length = static_cast<double>(clip.samples());
  const double wrapped = std::fmod(position, length);
  return length - wrapped <= kEndSlack ? 0.0 : wrapped;
}

template <int Channels>
void MixRun(const AudioClip& clip, const VoiceCursor& cursor, double step, float gain, float* out, std::size_t n) {
  const auto length = static_cast<std::size_t>(clip.samples());
  const bool whole = step == 1.0 && cursor.position == std::floor(cursor.position);
  if (whole) {
    AddWhole<Channels>(clip.interleaved(), clip.channels(), static_cast<std::size_t>(cursor.position), gain, out, n);
  } else {
    AddInterpolated<Channels>(clip.interleaved(), clip.channels(), length, cursor.loop, cursor.position, step, gain, out, n);
  }
}

}  // namespace

bool MixVoice(const AudioClip& clip, VoiceCursor& cursor, double step, float gain, float* out, std::size_t frames) {
  const double end = static_cast<double>(clip.samples()) - kEndSlack;
  if (clip.samples() == 0 || !(step > 0)) return false;
  if (out == nullptr || gain == 0) {
    cursor.position += step * static_cast<double>(frames);
    if (cursor.position < end) return true;
    if (!cursor.loop) return false;
    cursor.position = Wrapped(cursor.position, clip);
    return true;
  }
  std::size_t done = 0;
  while (done < frames) {
    if (cursor.position >= end) {
      if (!cursor.loop) return false;
      cursor.position = Wrapped(cursor.position, clip);
    }
    // Output frames left before the cursor passes the clip's end.
    const auto before_end = static_cast<std::size_t>(std::ceil((end - cursor.position) / step));
    const std::size_t n = std::clamp<std::size_t>(before_end, 1, frames - done);
    if (clip.channels() == 1) {
      MixRun<1>(clip, cursor, step, gain, out + 2 * done, n);
    } else {
      MixRun<2>(clip, cursor, step, gain, out + 2 * done, n);
    }
    cursor.position += step * static_cast<double>(n);
    done += n;
  }
  if (cursor.position < end) return true;
  if (!cursor.loop) return false;
  cursor.position = Wrapped(cursor.position, clip);
  return true;
}

}  // namespace engine
