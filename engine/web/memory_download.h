// Download handler that keeps the whole response body in memory.
#pragma once

#include <vector>

#include "engine/web/download_handler.h"

namespace engine {

// Keeps every whole body it receives, error answers (status ≥ 400) included, since servers explain
// errors there. A transfer that ends without a whole response leaves it empty. bytes() and text()
// read it once the request is done (or, partly, while it runs).
class MemoryDownload : public DownloadHandler {
 public:
  bool ReceiveData(const std::uint8_t* data, std::size_t size) override;
  bool Complete(long status) override;
  void Abandon() override;
  std::span<const std::uint8_t> bytes() const override { return body_; }

 private:
  std::vector<std::uint8_t> body_;
};

}  // namespace engine
