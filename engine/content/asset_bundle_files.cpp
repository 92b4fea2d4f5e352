// The path-based family's bundle files: opening, sharing and closing them.
#include "engine/content/asset_bundle_files.h"

namespace engine {

// Opens bundle files and shares them by path. Load keeps each bundle it opens in loaded_,
// LoadAsync runs that same Load later, and UnloadAll closes the bundles and empties the map.
BundleFiles& BundleFiles::Instance() { return Engine::Current().services().Get<BundleFiles>(); }

Result<std::shared_ptr<AssetBundle>> BundleFiles::Load(const std::filesystem::path& file) {
  // "a/./b" and "a/b" become one key. This works on the text alone, so two links to one file stay
  // two entries.
  const std::filesystem::path key = file.lexically_normal();
  auto found = loaded_.find(key);
  // A holder of the shared bundle may have called Unload on it; such an entry is opened anew and
  // replaced.
  if (found != loaded_.end() && found->second->IsLoaded()) return found->second;
  Result<std::shared_ptr<AssetBundle>> bundle = AssetBundle::LoadFromFile(key, 0);
  if (bundle) loaded_[key] = *bundle;
  return bundle;
}

std::shared_ptr<LoadRequest<AssetBundle>> BundleFiles::LoadAsync(const std::filesystem::path& file) {
  return StartLoadRequest<AssetBundle>([this, file] { return Load(file); });
}

void BundleFiles::UnloadAll() {
  // Callers may still hold these pointers, so dropping the map entries alone would leave their
  // archives open.
  for (auto& [path, bundle] : loaded_) bundle->Unload();
  loaded_.clear();
}

std::shared_ptr<LoadRequest<ContentObject>> LoadAssetAsync(std::shared_ptr<const AssetBundle> bundle, std::string path) {
  return StartLoadRequest<ContentObject>([bundle = std::move(bundle), path = std::move(path)] { return bundle->LoadAssetByPath(path); });
}

}  // namespace engine
