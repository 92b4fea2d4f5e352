// The plug-in interface through which a web request hands its response body to whoever keeps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/status.h"

namespace engine {

// One response body's receiver. A request calls it on the main thread, in this order:
//   1. ServeLocally() once, when the request is sent: a handler that already has the answer (a
//      cached bundle) returns true; no transfer is made and none of the calls below follow.
//   2. ReceiveData() for each piece of the body as it arrives (decoded when it was gzip-encoded),
//      during the frame's polling. Returning false stops the transfer; error() says why.
//   3. Exactly one of: Complete(status) when a whole response arrived (any status, including
//      errors ≥ 400; handlers that turn the body into something only do so below 400), or
//      Abandon() when the transfer ended without one (aborted, refused, reset, timed out,
//      disposed, or stopped by ReceiveData). Abandon must discard partial output.
// Complete returning false fails the request with error() as its error text and failure()'s code.
class DownloadHandler {
 public:
  virtual ~DownloadHandler() = default;

  virtual bool ServeLocally() { return false; }
  virtual bool ReceiveData(const std::uint8_t* data, std::size_t size) = 0;
  virtual bool Complete(long status) = 0;
  virtual void Abandon() {}

  // The body as bytes, for handlers that keep it in memory (empty otherwise).
  virtual std::span<const std::uint8_t> bytes() const { return {}; }
  // bytes() as UTF-8 text, a leading byte-order mark dropped.
  std::string text() const;

  // Why the handler failed (storage_full for a file it could not write on a full disk, invalid_data
  // for a body it cannot decode...); ok while it has not.
  const Status& failure() const { return failure_; }
  // failure()'s reason; empty while it has not failed.
  const std::string& error() const { return failure_.message(); }

 protected:
  // Records the failure and returns false, for `return Fail(...)`.
  bool Fail(Status failure);

 private:
  Status failure_;
};

}  // namespace engine
