// Built-in resources as assets of any kind, by a path relative to the resources folder without its
// file extension: "Templates/UICanvas" is Templates/UICanvas.template.json, "Text/English"
// Text/English.txt. The path as given is tried first, then with each extension of
// kBuiltinExtensions in turn; the first file found decodes as the kind its name gives
// (ResourceTypeForKey), a sprite atlas reading its texture by key from the same folder.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/content/content_object.h"
#include "engine/content/load_request.h"
#include "engine/content/resources.h"
#include "engine/core/status.h"

namespace engine {

inline constexpr std::array<const char*, 14> kBuiltinExtensions = {
    ".template.json", ".scene.json", ".mat.json", ".anim.json", ".spriteatlas", ".png", ".jpg",
    ".jpeg",          ".wav",        ".ogg",      ".flac",      ".txt",         ".json", ".bytes"};

// The asset now: not_found when no file matches (or no resources folder is set), refused_path for a path that leaves the folder,
// invalid_data naming the file when it does not decode.
Result<std::shared_ptr<ContentObject>> LoadBuiltin(const Resources& resources, const std::string& path);
// LoadBuiltin on the current engine's resources, done in step 2 of the next frame.
std::shared_ptr<LoadRequest<ContentObject>> LoadBuiltinAsync(const std::string& path);

}  // namespace engine
