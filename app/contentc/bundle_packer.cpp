// Packing a group's assets into a bundle.
#include "app/contentc/bundle_packer.h"

#include <map>
#include <stdexcept>

#include "app/contentc/build_error.h"
#include "app/contentc/file_digest.h"
#include "app/contentc/zip_writer.h"
#include "engine/content/asset_decoder.h"

namespace contentc {

// Decodes a group's assets one after another to find bad files, then zips the source files
// themselves, not the decoded data. A decode failure goes to `problems` and the loop carries on,
// so one run names them all, while a file that cannot be read ends the work by throwing. The size
// and hashes come from reading the archive back through the same descriptor; without `out` they
// keep their empty defaults.
PackedBundle PackGroup(const Group& group, const std::vector<SourceAsset>& assets, StagedFile* out, Problems& problems) {
  PackedBundle bundle;
  bundle.stable = group.bundle;
  bundle.remote = group.remote;
  std::map<std::string, const std::filesystem::path*> by_key;
  for (const SourceAsset& asset : assets) by_key[asset.key] = &asset.file;

  // Looks only among this group's assets, and reads a sibling again from disk each time it is
  // asked for.
  engine::SiblingReader siblings = [&](const std::string& key, std::string* why) -> std::optional<std::vector<std::uint8_t>> {
    auto it = by_key.find(key);
    if (it != by_key.end()) return ReadSourceBytes(*it->second);
    if (why) *why = "it is not in the bundle '" + group.bundle + "' (a sprite atlas and its texture go in one group)";
    return std::nullopt;
  };
  std::vector<ZipEntry> entries;
  entries.reserve(assets.size());
  for (const SourceAsset& asset : assets) {
    bundle.keys.push_back(asset.key);
    entries.push_back({asset.key, asset.file});
    const engine::ResourceType type = engine::ResourceTypeForKey(asset.key);
    if (type == engine::ResourceType::TextAsset) {
      // Any bytes make a text asset: the file need only be readable, and is not held in memory.
      bundle.input_bytes += SourceFileSize(asset.file);
      continue;
    }
    const std::vector<std::uint8_t> data = ReadSourceBytes(asset.file);
    bundle.input_bytes += data.size();
    const auto decoded = engine::DecodeAsset(asset.key, type, data, siblings);
    if (!decoded) {
      problems.Error(asset.file.string(), "does not read as " + std::string(engine::ResourceTypeName(type)) + ": " + decoded.message());
    }
  }
  if (!out) return bundle;
  try {
    WriteZip(entries, out->fd());
    // Must come before Finish, which closes the descriptor the digest reads from.
    const FileDigest digest = DigestFile(out->fd());
    bundle.size = digest.size;
    bundle.hash = digest.md5;
    bundle.crc = digest.crc;
  } catch (const std::runtime_error& e) {
    // DigestFile's reasons name no file, so the group's bundle name goes in front.
    throw BuildError(group.bundle, std::string("the bundle cannot be packed: ") + e.what());
  }
  out->Finish();
  return bundle;
}

}  // namespace contentc
