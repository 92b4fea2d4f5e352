// Audio clips: a decoded sound (WAV, Ogg Vorbis or FLAC).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/content/content_object.h"
#include "engine/media/wav.h"

namespace engine {

// The samples are never changed once decoded, so copies (Clone, the copy a player makes of a loaded
// clip) share them: copying a clip costs nothing however long the sound.
class AudioClip : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::AudioClip;

  explicit AudioClip(WavData data) : data_(std::make_shared<const WavData>(std::move(data))) {}
  // The sound in a WAV, Ogg Vorbis or FLAC file; nullptr with the decoder's reason in *error when
  // it does not decode.
  static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string* error);

  const WavData& data() const { return *data_; }
  // Interleaved samples, channels() values per frame.
  const float* interleaved() const { return data_->data.data(); }
  int channels() const { return data_->channels; }
  int frequency() const { return data_->frequency; }
  std::uint64_t samples() const { return data_->samples; }
  // Length in seconds.
  float length() const { return data_->frequency > 0 ? static_cast<float>(data_->samples) / static_cast<float>(data_->frequency) : 0.0f; }

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<AudioClip>(*this); }

 private:
  std::shared_ptr<const WavData> data_;
};

}  // namespace engine
