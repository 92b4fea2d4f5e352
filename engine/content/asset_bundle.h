// Content bundles: zip archives of assets by key, opened once and shared while loaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_object.h"
#include "engine/content/zip_archive.h"

namespace engine {

class AssetBundle {
 public:
  // Opens a bundle from its file bytes. With a CRC other than 0 the bytes must have that CRC-32
  // ("CRC mismatch for bundle <name>: expected <hex>, got <hex>", integrity_mismatch); bytes that
  // are no archive are invalid_data. `check` is how the archive is opened (ZipArchive::OpenCheck);
  // Directory suits bytes whose CRC this call verifies against a catalog's.
  static Result<std::shared_ptr<AssetBundle>> LoadFromMemory(std::vector<std::uint8_t> bytes, std::uint32_t crc, std::string name,
                                                             ZipArchive::OpenCheck check = ZipArchive::OpenCheck::Consistency);
  // The same from a file, read whole (not_found for no file, the read's own code otherwise). The
  // CRC of a file that passed is not checked again while the file is unchanged
  // (ReadCheckedBundleFile). The path is opened as given: providers confine addresses with
  // ContentSystem::ResolveReadableFile before they get here.
  static Result<std::shared_ptr<AssetBundle>> LoadFromFile(const std::filesystem::path& path, std::uint32_t crc,
                                                           ZipArchive::OpenCheck check = ZipArchive::OpenCheck::Consistency);

  const std::string& name() const { return name_; }
  // False after Unload.
  bool IsLoaded() const { return archive_ != nullptr; }
  // The asset keys it holds, in archive order (folders left out).
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(const std::string& key) const;
  // One entry's bytes: not_found for no such entry, io_error once unloaded, the archive's code
  // otherwise.
  Result<std::vector<std::uint8_t>> ReadEntry(const std::string& key) const;
  // ReadEntry for a decoder's sibling reads: the bytes, or none with the reason in *error.
  std::optional<std::vector<std::uint8_t>> ReadSibling(const std::string& key, std::string* error) const;
  // The asset at `key` decoded as `type` (DecodeAsset; a sprite atlas reads its texture from this
  // bundle): ReadEntry's failure, or invalid_data for bytes that are no such asset.
  Result<std::shared_ptr<ContentObject>> LoadAsset(const std::string& key, ResourceType type) const;
  // The asset with its sub-assets of `type`: the sprites of a sprite atlas asked for as Sprite, else
  // the one asset LoadAsset gives; LoadAsset's failure otherwise.
  Result<std::vector<std::shared_ptr<ContentObject>>> LoadAssetWithSubAssets(const std::string& key, ResourceType type) const;
  // The asset a path asks for, as its own kind: the entry whose key is `path` or ends with "/" +
  // `path`, else the first (in archive order) whose file name, the text after its last "/", is the
  // path's ("Bg.png" and "Res/UI/Bg.png" both find "Assets/Res/UI/Bg.png"). not_found when there is
  // none.
  Result<std::shared_ptr<ContentObject>> LoadAssetByPath(const std::string& path) const;
  // Closes the archive; assets loaded from it stay as they are, later loads fail.
  void Unload() { archive_.reset(); }

 private:
  std::string name_;
  std::unique_ptr<ZipArchive> archive_;
};

// What a bundle location's load gives: access to the loaded bundle.
class AssetBundleResource : public ContentObject {
 public:
  virtual std::shared_ptr<AssetBundle> GetAssetBundle() const = 0;
  ResourceType resourceType() const override { return ResourceType::AssetBundle; }
};

// The bundle provider's resource: a bundle it opened.
class LoadedAssetBundle : public AssetBundleResource {
 public:
  explicit LoadedAssetBundle(std::shared_ptr<AssetBundle> bundle) : bundle_(std::move(bundle)) {}
  std::shared_ptr<AssetBundle> GetAssetBundle() const override { return bundle_; }

 private:
  std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace engine
