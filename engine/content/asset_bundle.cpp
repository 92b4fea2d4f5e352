// Content bundles: opening, CRC checks and asset loads.
#include "engine/content/asset_bundle.h"

#include <cstdio>

#include "engine/content/asset_decoder.h"
#include "engine/content/bundle_file_check.h"
#include "engine/content/integrity.h"
#include "engine/content/sprite_atlas.h"

namespace engine {

Result<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes, std::uint32_t crc, std::string name,
                                                                 ZipArchive::OpenCheck check) {
  // The CRC has to be checked first, while the bytes are still here: opening the archive moves
  // them away.
  if (Status crc_check = CheckBundleCrc(bytes, crc, name); !crc_check) return crc_check;
  Result<std::unique_ptr<ZipArchive>> archive = ZipArchive::Open(std::move(bytes), check);
  // Keeps the archive's status code, so callers can still tell failures apart, and adds the
  // bundle's name to the message.
  if (!archive) return Status(archive.code(), "bundle " + name + " does not open: " + archive.message());
  auto bundle = std::make_shared<AssetBundle>();
  bundle->name_ = std::move(name);
  bundle->archive_ = std::move(*archive);
  return bundle;
}

// The file read takes the CRC, so 0 goes on to LoadFromMemory in its place. From there both ways
// of loading share the same path.
Result<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::uint32_t crc,
                                                               ZipArchive::OpenCheck check) {
  std::string name = path.filename().string();
  Result<std::vector<std::uint8_t>> bytes = ReadCheckedBundleFile(path, crc, name);
  if (!bytes) return bytes.status();
  return LoadFromMemory(std::move(*bytes), 0, std::move(name), check);
}

// Leaves out names ending in '/', which are a zip's directory entries. Without an archive the list
// is empty rather than an error.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (!archive_) return names;
  for (const std::string& name : archive_->names()) {
    if (!name.empty() && name.back() != '/') names.push_back(name);
  }
  return names;
}

bool AssetBundle::Contains(const std::string& key) const { return archive_ && archive_->Contains(key); }

// The asset loads and sibling reads come through here, so this is where a bundle without an
// archive turns into an io_error.
Result<std::vector<std::uint8_t>> AssetBundle::ReadEntry(const std::string& key) const {
  if (!archive_) return Status(StatusCode::io_error, "bundle " + name_ + " is unloaded");
  Result<std::vector<std::uint8_t>> bytes = archive_->Read(key);
  if (!bytes) return Status(bytes.code(), "bundle " + name_ + ": " + bytes.message());
  return bytes;
}

// Gives a decoder the failure as text only; the status code is dropped, and error may be null.
std::optional<std::vector<std::uint8_t>> AssetBundle::ReadSibling(const std::string& key, std::string* error) const {
  Result<std::vector<std::uint8_t>> bytes = ReadEntry(key);
  if (!bytes && error) *error = bytes.message();
  return bytes;
}

Result<std::shared_ptr<ContentObject>> AssetBundle::LoadAsset(const std::string& key, ResourceType type) const {
  Result<std::vector<std::uint8_t>> bytes = ReadEntry(key);
  if (!bytes) return bytes.status();
  // Lets the decoder fetch other entries of this bundle that the asset needs. It captures this, so
  // it must not be used after the bundle is gone.
  SiblingReader siblings = [this](const std::string& name, std::string* why) { return ReadSibling(name, why); };
  Result<std::shared_ptr<ContentObject>> asset = DecodeAsset(key, type, *bytes, siblings);
  if (!asset) return Status(asset.code(), key + " in bundle " + name_ + ": " + asset.message());
  return asset;
}

Result<std::vector<std::shared_ptr<ContentObject>>> AssetBundle::LoadAssetWithSubAssets(const std::string& key,
                                                                                       ResourceType type) const {
  // Asking for sprites under an atlas key loads the atlas and returns its sprites, without the
  // atlas itself. Any other request returns a list of one.
  const bool sprites_of_atlas = type == ResourceType::Sprite && ResourceTypeForKey(key) == ResourceType::SpriteAtlas;
  Result<std::shared_ptr<ContentObject>> asset = LoadAsset(key, sprites_of_atlas ? ResourceType::SpriteAtlas : type);
  if (!asset) return asset.status();
  std::vector<std::shared_ptr<ContentObject>> out;
  if (!sprites_of_atlas) {
    out.push_back(*std::move(asset));
  } else if (auto atlas = std::dynamic_pointer_cast<SpriteAtlas>(*asset)) {
    for (auto& sprite : atlas->GetSprites()) out.push_back(sprite);
  }
  return out;
}

// Tries the exact key, then a key that ends in the path, then the first key with the same file
// name.
Result<std::shared_ptr<ContentObject>> AssetBundle::LoadAssetByPath(const std::string& path) const {
  if (Contains(path)) return LoadAsset(path, ResourceType::Any);
  // Without a '/', rfind gives npos and adding 1 wraps to 0, so the whole key counts as the file
  // name.
  auto file_name = [](std::string_view key) { return key.substr(key.rfind('/') + 1); };
  const std::vector<std::string> keys = GetAllAssetNames();
  const std::string* same_file_name = nullptr;
  for (const std::string& key : keys) {
    // The match must start at a folder boundary: ui/icon.png finds a/ui/icon.png but not
    // a/gui/icon.png. The size test keeps the index before the match from wrapping below zero.
    if (key.size() > path.size() && key.ends_with(path) && key[key.size() - path.size() - 1] == '/') return LoadAsset(key, ResourceType::Any);
    // Only remembered, since a later key may still match by path. The pointer is into keys, which
    // must stay unchanged until the load below.
    if (!same_file_name && file_name(key) == file_name(path)) same_file_name = &key;
  }
  if (same_file_name) return LoadAsset(*same_file_name, ResourceType::Any);
  return Status(StatusCode::not_found, "bundle " + name_ + " holds no asset " + path);
}

}  // namespace engine
