// Download handler that decodes a sound file response into samples.
#include "engine/web/audio_clip_download.h"

namespace engine {

bool AudioClipDownload::ReceiveData(const std::uint8_t* data, std::size_t size) {
  bytes_.insert(bytes_.end(), data, data + size);
  return true;
}

bool AudioClipDownload::Complete(long status) {
  if (status >= 400) return true;
  // WAV is the only format so far, so an unknown type is read as WAV too.
  std::string error;
  clip_ = ParseWav(bytes_, &error);
  return clip_ ? true : Fail("audio clip: " + error);
}

}  // namespace engine
