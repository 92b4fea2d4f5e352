// Audio clip decoding.
#include "engine/content/audio_clip.h"

#include "engine/audio/sound_decoder.h"

namespace engine {

// Passes the bytes to DecodeSound and wraps the sound in a clip; on failure only the message is
// passed on, not the status code.
std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
  Result<WavData> data = DecodeSound(bytes);
  if (!data) {
    if (error) *error = data.message();
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(*data));
}

}  // namespace engine
