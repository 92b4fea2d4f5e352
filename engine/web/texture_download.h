// Download handler that decodes a PNG response into an RGBA8 picture.
#pragma once

#include <optional>
#include <vector>

#include "engine/media/png.h"
#include "engine/web/download_handler.h"

namespace engine {

// Receives the file into memory and, for a whole answer below 400, decodes it; a body that is not
// a PNG picture fails the request with the decoder's reason. bytes() is the file as received.
class TextureDownload : public DownloadHandler {
 public:
  bool ReceiveData(const std::uint8_t* data, std::size_t size) override;
  bool Complete(long status) override;
  void Abandon() override { bytes_.clear(); }
  std::span<const std::uint8_t> bytes() const override { return bytes_; }

  // The decoded picture; none before success.
  const std::optional<RgbaImage>& image() const { return image_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::optional<RgbaImage> image_;
};

}  // namespace engine
