// The shared parts of download handlers: the body as text and the failure reason.
#include "engine/web/download_handler.h"

#include <utility>

namespace engine {

std::string DownloadHandler::text() const {
  std::span<const std::uint8_t> body = bytes();
  if (body.size() >= 3 && body[0] == 0xEF && body[1] == 0xBB && body[2] == 0xBF) body = body.subspan(3);
  return std::string(reinterpret_cast<const char*>(body.data()), body.size());
}

bool DownloadHandler::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

}  // namespace engine
