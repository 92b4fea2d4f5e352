// Turning the bytes of one file into the content object of a resource type.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/content/content_object.h"
#include "engine/core/status.h"

namespace engine {

// Reads another file of the same source (a sprite atlas's texture in its bundle); none with a reason
// in *error when it cannot.
using SiblingReader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& name, std::string* error)>;

// Decodes `bytes` read from `name` as `type` (Any: the type ResourceTypeForKey gives the name):
//   TextAsset the bytes; ObjectTemplate / Scene a parsed template; Texture a PNG; Sprite a PNG as one
//   whole-texture sprite; SpriteAtlas atlas JSON over its texture (read through `siblings`);
//   Material, AudioClip (WAV, Ogg Vorbis, FLAC), Json, RuntimeSettings, AnimationClip (named after its file); ContentCatalog a catalog's location map.
// The object is named `name`. invalid_data with the decoder's reason when the bytes are not that type.
Result<std::shared_ptr<ContentObject>> DecodeAsset(const std::string& name, ResourceType type,
                                                   std::span<const std::uint8_t> bytes, const SiblingReader& siblings);

}  // namespace engine
