// One group's assets packed into one bundle: zip bytes, version hash, CRC, names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/contentc/layout.h"
#include "app/contentc/source_tree.h"

namespace contentc {

struct PackedBundle {
  std::string stable;             // the group's bundle name ("scripts")
  bool remote = false;
  std::vector<std::string> keys;  // the assets, sorted
  std::vector<std::uint8_t> bytes;
  std::string hash;               // MD5 of the bundle file, 32 lower-case hex digits
  std::uint32_t crc = 0;          // CRC-32 of the bundle file
  std::uint64_t input_bytes = 0;  // the assets' bytes before packing

  // "<stable>_<hash>.bundle": the versioned file name, also the bundle's catalog key.
  std::string FileName() const { return stable + "_" + hash + ".bundle"; }
  // "<stable>.bundle": the name across versions (the bundle cache's folder, the redirect file name).
  std::string BundleName() const { return stable + ".bundle"; }
};

// Reads, checks and packs the assets (in key order). Each asset must decode as the kind its file
// name gives (a template or scene is a JSON object tree, a ".png" a picture, a ".wav" a sound, ...;
// a sprite atlas's texture must be in the same group). Throws BuildError naming the asset.
PackedBundle PackGroup(const Group& group, const std::vector<SourceAsset>& assets);

}  // namespace contentc
