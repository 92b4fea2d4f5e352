// Download handler that decodes a PNG response into an RGBA8 picture.
#include "engine/web/texture_download.h"

namespace engine {

bool TextureDownload::ReceiveData(const std::uint8_t* data, std::size_t size) {
  bytes_.insert(bytes_.end(), data, data + size);
  return true;
}

bool TextureDownload::Complete(long status) {
  if (status >= 400) return true;
  std::string error;
  image_ = DecodePng(bytes_, &error);
  return image_ ? true : Fail("texture: " + error);
}

}  // namespace engine
