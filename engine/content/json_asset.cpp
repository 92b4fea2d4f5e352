// JSON documents as content.
#include "engine/content/json_asset.h"

#include "engine/core/json_parse.h"

namespace engine {

// Keeps the source text beside the parsed document, because a rapidjson document has no copy
// constructor: Clone parses that text again and then carries the name over.
std::shared_ptr<JsonAsset> JsonAsset::Parse(const std::string& text, std::string* error) {
  auto asset = std::make_shared<JsonAsset>();
  JsonParseError bad;
  if (!ParseJson(text, asset->document_, &bad)) {
    if (error) *error = bad.Describe();
    return nullptr;
  }
  asset->text_ = text;
  return asset;
}

std::shared_ptr<ContentObject> JsonAsset::Clone() const {
  auto copy = Parse(text_, nullptr);
  if (copy) copy->SetName(name());
  return copy;
}

}  // namespace engine
