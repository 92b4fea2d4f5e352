// Content bundles: opening, CRC checks and asset loads.
#include "engine/content/asset_bundle.h"

#include <cstdio>

#include "engine/content/asset_decoder.h"
#include "engine/content/content_paths.h"
#include "engine/content/integrity.h"
#include "engine/content/sprite_atlas.h"

namespace engine {

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes, std::uint32_t crc, std::string name,
                                                         std::string* error, ZipArchive::OpenCheck check) {
  if (Status crc_check = CheckBundleCrc(bytes, crc, name); !crc_check) {
    if (error) *error = crc_check.reason();
    return nullptr;
  }
  Result<std::unique_ptr<ZipArchive>> archive = ZipArchive::Open(std::move(bytes), check);
  if (!archive) {
    if (error) *error = "bundle " + name + " does not open: " + archive.message();
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>();
  bundle->name_ = std::move(name);
  bundle->archive_ = std::move(*archive);
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::uint32_t crc, std::string* error,
                                                       ZipArchive::OpenCheck check) {
  Result<std::vector<std::uint8_t>> bytes = ReadContentFile(path);
  if (!bytes) {
    if (error) *error = bytes.message();
    return nullptr;
  }
  return LoadFromMemory(std::move(*bytes), crc, path.filename().string(), error, check);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (!archive_) return names;
  for (const std::string& name : archive_->names()) {
    if (!name.empty() && name.back() != '/') names.push_back(name);
  }
  return names;
}

bool AssetBundle::Contains(const std::string& key) const { return archive_ && archive_->Contains(key); }

std::optional<std::vector<std::uint8_t>> AssetBundle::ReadEntry(const std::string& key, std::string* error) const {
  if (!archive_) {
    if (error) *error = "bundle " + name_ + " is unloaded";
    return std::nullopt;
  }
  Result<std::vector<std::uint8_t>> bytes = archive_->Read(key);
  if (!bytes) {
    if (error) *error = "bundle " + name_ + ": " + bytes.message();
    return std::nullopt;
  }
  return std::move(*bytes);
}

std::shared_ptr<ContentObject> AssetBundle::LoadAsset(const std::string& key, ResourceType type, std::string* error) const {
  std::optional<std::vector<std::uint8_t>> bytes = ReadEntry(key, error);
  if (!bytes) return nullptr;
  SiblingReader siblings = [this](const std::string& name, std::string* why) { return ReadEntry(name, why); };
  Result<std::shared_ptr<ContentObject>> asset = DecodeAsset(key, type, *bytes, siblings);
  if (!asset) {
    if (error) *error = key + " in bundle " + name_ + ": " + asset.message();
    return nullptr;
  }
  return std::move(*asset);
}

std::vector<std::shared_ptr<ContentObject>> AssetBundle::LoadAssetWithSubAssets(const std::string& key, ResourceType type,
                                                                               std::string* error) const {
  std::vector<std::shared_ptr<ContentObject>> out;
  if (type == ResourceType::Sprite && ResourceTypeForKey(key) == ResourceType::SpriteAtlas) {
    auto atlas = std::dynamic_pointer_cast<SpriteAtlas>(LoadAsset(key, ResourceType::SpriteAtlas, error));
    if (atlas) {
      for (auto& sprite : atlas->GetSprites()) out.push_back(sprite);
    }
    return out;
  }
  if (auto asset = LoadAsset(key, type, error)) out.push_back(asset);
  return out;
}

}  // namespace engine
