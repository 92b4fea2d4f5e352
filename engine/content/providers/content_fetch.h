// Getting the bytes at a provider's address: a confined file at once, or an HTTPS download later.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/resource_provider.h"

namespace engine {

// Called once with the bytes, or with none and the reason.
using FetchDone = std::function<void(std::optional<std::vector<std::uint8_t>> bytes, const std::string& error)>;

// Reads `address` for the request: a file (ContentSystem::ResolveReadableFile) inside the call; an
// "https://" URL through a web request kept by the request's operation, with its progress, calling
// `done` when the request ends (a later frame). "http://" URLs are refused inside the call.
void FetchContent(const ProvideHandle& handle, const std::string& address, FetchDone done);

}  // namespace engine
