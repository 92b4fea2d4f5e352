// Audio clip decoding.
#include "engine/content/audio_clip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string* error) {
  std::optional<WavData> data = ParseWav(bytes, error);
  if (!data) return nullptr;
  return std::make_shared<AudioClip>(std::move(*data));
}

}  // namespace engine
