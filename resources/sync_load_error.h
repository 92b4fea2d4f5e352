// SyncLoadError: what a synchronous keyed load or instantiation raises when it cannot finish.
#pragma once

#include <stdexcept>
#include <string>

namespace Common::Extend {

// The message begins "Sync LoadAsset" or "Sync Instantiate" and names the key. Host functions called
// from scripts turn it into a script error with the same message.
class SyncLoadError : public std::runtime_error {
 public:
  explicit SyncLoadError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Common::Extend
