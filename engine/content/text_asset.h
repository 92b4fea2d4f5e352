// Text assets: the bytes of a file, readable as text.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_object.h"
#include "engine/core/byte_order_mark.h"

namespace engine {

class TextAsset : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::TextAsset;

  TextAsset() = default;
  explicit TextAsset(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  explicit TextAsset(std::string_view text) : bytes_(text.begin(), text.end()) {}

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  // The bytes as UTF-8 text, a leading byte-order mark dropped.
  std::string text() const { return TextWithoutByteOrderMark(bytes_); }

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<TextAsset>(*this); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
