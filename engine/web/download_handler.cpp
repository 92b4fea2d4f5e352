// The shared parts of download handlers: the body as text and the failure reason.
#include "engine/web/download_handler.h"

#include <utility>

#include "engine/core/byte_order_mark.h"

namespace engine {

std::string DownloadHandler::text() const {
  return TextWithoutByteOrderMark(bytes());
}

bool DownloadHandler::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

}  // namespace engine
