// Packing a group's assets into a bundle.
#include "app/contentc/bundle_packer.h"

#include <map>
#include <stdexcept>

#include "app/contentc/build_error.h"
#include "app/contentc/zip_writer.h"
#include "engine/content/asset_decoder.h"
#include "engine/content/integrity.h"

namespace contentc {

PackedBundle PackGroup(const Group& group, const std::vector<SourceAsset>& assets, Problems& problems) {
  PackedBundle bundle;
  bundle.stable = group.bundle;
  bundle.remote = group.remote;
  std::map<std::string, const std::vector<std::uint8_t>*> by_key;
  std::vector<ZipEntry> entries;
  entries.reserve(assets.size());
  for (const SourceAsset& asset : assets) {
    entries.push_back({asset.key, ReadSourceBytes(asset.file)});
    bundle.keys.push_back(asset.key);
    bundle.input_bytes += entries.back().data.size();
  }
  for (const ZipEntry& entry : entries) by_key[entry.name] = &entry.data;

  engine::SiblingReader siblings = [&](const std::string& key, std::string* why) -> std::optional<std::vector<std::uint8_t>> {
    auto it = by_key.find(key);
    if (it != by_key.end()) return *it->second;
    if (why) *why = "it is not in the bundle '" + group.bundle + "' (a sprite atlas and its texture go in one group)";
    return std::nullopt;
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto decoded = engine::DecodeAsset(entries[i].name, engine::ResourceType::Any, entries[i].data, siblings);
    if (!decoded) {
      problems.Error(assets[i].file.string(),
                     "does not read as " + std::string(engine::ResourceTypeName(engine::ResourceTypeForKey(entries[i].name))) + ": " + decoded.message());
    }
  }
  try {
    bundle.bytes = WriteZip(entries);
  } catch (const std::runtime_error& e) {
    throw BuildError(group.bundle, std::string("the bundle cannot be packed: ") + e.what());
  }
  bundle.hash = engine::Md5Hex(bundle.bytes);
  bundle.crc = engine::Crc32(bundle.bytes);
  return bundle;
}

}  // namespace contentc
