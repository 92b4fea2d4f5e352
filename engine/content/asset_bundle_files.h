// The bundles of the path-based family (the asset bundle manager), opened from their files beside
// the keyed content system: each file is opened once while loaded, and UnloadAll closes these and
// nothing the keyed content system holds.
//
//   engine::BundleFiles& files = engine::BundleFiles::Instance();
//   Result<std::shared_ptr<engine::AssetBundle>> bundle = files.Load(path);   // now
//   auto request = files.LoadAsync(path);                                    // next frame
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/content/asset_bundle.h"
#include "engine/content/load_request.h"
#include "engine/core/engine_services.h"

namespace engine {

class BundleFiles {
 public:
  static constexpr ServiceStage kServiceStage = ServiceStage::Content;

  // The current engine's.
  static BundleFiles& Instance();

  // The bundle of the file, opened now or shared with an earlier load of the same path that is
  // still loaded: not_found without the file, the archive's failure otherwise.
  Result<std::shared_ptr<AssetBundle>> Load(const std::filesystem::path& file);
  // Load, done in step 2 of the next frame.
  std::shared_ptr<LoadRequest<AssetBundle>> LoadAsync(const std::filesystem::path& file);
  // Closes every bundle opened here (assets already loaded from them stay as they are).
  void UnloadAll();
  std::size_t LoadedCount() const { return loaded_.size(); }

 private:
  std::map<std::filesystem::path, std::shared_ptr<AssetBundle>> loaded_;
};

// An asset of `bundle` by path (AssetBundle::LoadAssetByPath), done in step 2 of the next frame.
std::shared_ptr<LoadRequest<ContentObject>> LoadAssetAsync(std::shared_ptr<const AssetBundle> bundle, std::string path);

}  // namespace engine
