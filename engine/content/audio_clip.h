// Audio clips: a decoded WAV sound.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/content/content_object.h"
#include "engine/media/wav.h"

namespace engine {

class AudioClip : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::AudioClip;

  explicit AudioClip(WavData data) : data_(std::move(data)) {}
  // A WAV file's sound; nullptr with the decoder's reason in *error when it does not decode.
  static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string* error);

  const WavData& data() const { return data_; }
  int channels() const { return data_.channels; }
  int frequency() const { return data_.frequency; }
  std::uint64_t samples() const { return data_.samples; }
  // Length in seconds.
  float length() const { return data_.frequency > 0 ? static_cast<float>(data_.samples) / static_cast<float>(data_.frequency) : 0.0f; }

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<AudioClip>(*this); }

 private:
  WavData data_;
};

}  // namespace engine
