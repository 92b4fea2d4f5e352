// One voice of a clip mixed into a stereo block: the inner loop of the engine's mixer.
#pragma once

#include <cstddef>

namespace engine {

class AudioClip;

// Where a voice is in its clip, in clip frames (fractional while resampling).
struct VoiceCursor {
  double position = 0;
  bool loop = false;
};

// Adds `frames` output frames of the clip, from the cursor on, to `out` (interleaved left/right) at
// `gain`, stepping `step` clip frames per output frame and interpolating linearly between clip
// frames. A mono clip sounds on both sides; of more channels the first two are taken. With `out`
// null (or a gain of 0) the cursor only moves on. A looping voice wraps to the start; any other stops
// at the clip's end. Returns false once the voice has reached its end.
bool MixVoice(const AudioClip& clip, VoiceCursor& cursor, double step, float gain, float* out, std::size_t frames);

}  // namespace engine
