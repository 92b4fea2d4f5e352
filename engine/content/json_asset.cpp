// JSON documents as content.
#include "engine/content/json_asset.h"

#include <rapidjson/error/en.h>

#include "engine/core/format.h"

namespace engine {

std::shared_ptr<JsonAsset> JsonAsset::Parse(const std::string& text, std::string* error) {
  auto asset = std::make_shared<JsonAsset>();
  asset->document_.Parse(text.c_str(), text.size());
  if (asset->document_.HasParseError()) {
    if (error) {
      *error = Format("bad JSON at offset {0}: {1}", asset->document_.GetErrorOffset(),
                      rapidjson::GetParseError_En(asset->document_.GetParseError()));
    }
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
