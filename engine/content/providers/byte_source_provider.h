// Providers whose content is the bytes of one file, decoded as the requested type.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset_decoder.h"
#include "engine/content/resource_provider.h"

namespace engine {

// The bytes a source found for a request, and what decoding them needs.
struct SourcedBytes {
  std::vector<std::uint8_t> bytes;
  // What the decoded object is named.
  std::string name;
  // Where the bytes came from, as a failed decode reports it: "<name><where>: <reason>".
  std::string where;
  // Other files of the same source (a sprite atlas's texture); empty when the source has none.
  SiblingReader siblings;
  // The address a decoded catalog keeps as its origin, with the MD5 of the bytes
  // (ResourceLocator::Origin); empty: the catalog keeps none.
  std::string origin;
};

// Called once with the bytes, or with none and the reason the request fails with.
using BytesFound = std::function<void(std::optional<SourcedBytes> found, const std::string& error)>;

// A source of bytes: Provide asks FindBytes for them and decodes them as the request's type
// (DecodeAsset), so what a load gives depends on the type asked for, not on the provider.
class ByteSourceProvider : public ResourceProvider {
 public:
  using ResourceProvider::ResourceProvider;

  void Provide(const ProvideHandle& handle) override;

 protected:
  // Finds the request's bytes and calls `found` once: inside the call, or later (a download).
  virtual void FindBytes(const ProvideHandle& handle, BytesFound found) = 0;
};

}  // namespace engine
