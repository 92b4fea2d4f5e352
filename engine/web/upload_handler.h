// The plug-in interface for a request body, and the raw-bytes body.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The body a request sends. It must not change while the request is in flight.
class UploadHandler {
 public:
  virtual ~UploadHandler() = default;
  virtual std::span<const std::uint8_t> data() const = 0;
  // Sent as "Content-Type" unless the request sets that header itself; empty: none of its own.
  virtual const std::string& contentType() const = 0;
};

// A body of bytes given up front.
class RawUpload : public UploadHandler {
 public:
  RawUpload(std::vector<std::uint8_t> data, std::string contentType)
      : data_(std::move(data)), content_type_(std::move(contentType)) {}
  std::span<const std::uint8_t> data() const override { return data_; }
  const std::string& contentType() const override { return content_type_; }

 private:
  std::vector<std::uint8_t> data_;
  std::string content_type_;
};

}  // namespace engine
