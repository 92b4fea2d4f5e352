// Download handler that decodes a sound file response into samples.
#pragma once

#include <optional>
#include <vector>

#include "engine/media/wav.h"
#include "engine/web/download_handler.h"

namespace engine {

// The sound formats a clip download can be asked for. Unknown: recognised from the bytes.
enum class AudioType { Unknown, Wav };

// Receives the file into memory and, for a whole answer below 400, decodes it as `type`; a body
// that is not a readable sound of that type fails the request with the decoder's reason.
class AudioClipDownload : public DownloadHandler {
 public:
  explicit AudioClipDownload(AudioType type = AudioType::Unknown) : type_(type) {}

  bool ReceiveData(const std::uint8_t* data, std::size_t size) override;
  bool Complete(long status) override;
  void Abandon() override { bytes_.clear(); }
  std::span<const std::uint8_t> bytes() const override { return bytes_; }

  AudioType type() const { return type_; }
  // The decoded sound; none before success.
  const std::optional<WavData>& clip() const { return clip_; }

 private:
  AudioType type_;
  std::vector<std::uint8_t> bytes_;
  std::optional<WavData> clip_;
};

}  // namespace engine
