// One group's assets packed into one bundle file: version hash, CRC, size, names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/contentc/layout.h"
#include "app/contentc/problems.h"
#include "app/contentc/source_tree.h"
#include "app/contentc/staged_file.h"

namespace contentc {

struct PackedBundle {
  std::string stable;             // the group's bundle name ("scripts")
  bool remote = false;
  std::vector<std::string> keys;  // the assets, sorted
  std::uint64_t size = 0;         // bytes of the bundle file
  std::string hash;               // MD5 of the bundle file, 32 lower-case hex digits
  std::uint32_t crc = 0;          // CRC-32 of the bundle file
  std::uint64_t input_bytes = 0;  // the assets' bytes before packing

  // "<stable>_<hash>.bundle": the bundle's catalog key and the file name in its internal id; the
  // client's redirect transform takes the hash out before it reads or fetches the file.
  std::string CatalogKey() const { return stable + "_" + hash + ".bundle"; }
  // "<stable>.bundle": the one file written, the name the client reads and fetches (and the bundle
  // cache's folder).
  std::string BundleName() const { return stable + ".bundle"; }
};

// Reads, checks and packs the assets (in key order) into `out`, which it finishes (flushed and
// closed, not yet published); with no `out` the assets are only read and checked. Each asset must decode as the kind its file name gives (a template or
// scene is a JSON object tree, a ".png" a picture, a ".wav" a sound, ...; a sprite atlas's texture
// must be in the same group): every one that does not is an error in `problems`, and the bundle is
// then not to be published. One asset is in memory at a time. Throws BuildError when an asset cannot
// be read or the zip cannot be made.
PackedBundle PackGroup(const Group& group, const std::vector<SourceAsset>& assets, StagedFile* out, Problems& problems);

}  // namespace contentc
