// Where content may be read from: web URLs, and files confined to the folders content lives in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// True for "http://" and "https://" addresses (any case): these are fetched by a web request.
bool IsWebRequestPath(std::string_view path);
// True for "https://" addresses (any case). Content is fetched over HTTPS only.
bool IsSecureUrl(std::string_view path);

// The file an internal id names, when it may be read:
//   * "file://" in front is dropped; a relative id is taken relative to `base`;
//   * an id with a ".." segment is refused, whatever it would resolve to;
//   * the file must lie inside one of `roots` (compared after resolving symbolic links).
// Otherwise refused_path, saying why.
Result<std::filesystem::path> ConfineContentPath(std::string_view id, const std::filesystem::path& base,
                                                 const std::vector<std::filesystem::path>& roots);

// A whole file; not_found ("no file at <path>") when there is no file there, else the read's code
// with "cannot read <path>".
Result<std::vector<std::uint8_t>> ReadContentFile(const std::filesystem::path& path);

}  // namespace engine
