// Any JSON document as content.
#pragma once

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "engine/content/content_object.h"

namespace engine {

class JsonAsset : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::Json;

  // nullptr with a reason in *error when the text is not JSON.
  static std::shared_ptr<JsonAsset> Parse(const std::string& text, std::string* error);

  const rapidjson::Document& document() const { return document_; }
  const std::string& text() const { return text_; }

  ResourceType resourceType() const override { return kType; }
  std::shared_ptr<ContentObject> Clone() const override;

 private:
  rapidjson::Document document_;
  std::string text_;
};

}  // namespace engine
