// ResManager: runtime settings, catalog addresses, catalog hash and catalog loads, downloads and
// cache clearing — the steps of the boot-time content update.
#include "resources/res_manager.h"

#include "engine/content/provider_ids.h"
#include "engine/core/log.h"
#include "engine/core/path_confinement.h"

namespace Common::Utils {

namespace {
// Carries the content update from the runtime settings to the bundle downloads. The settings give
// the remote catalog address, from which come the address of its hash and the path of its cached
// copy; UpdateCatalogs then loads the catalog at a given path, after which sizes can be asked and
// bundles fetched or cleared. Each step is a separate call, and the caller must wait for a
// handle's result before using it in the next. Nearly all the handles pass through FileAndNotify,
// so unloading their owner releases them.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement is never scanned again, even if
  // it contained the text searched for.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Builds a location by hand for a file that is addressed directly, so it can be loaded before any
// catalog is there to list it.
engine::ResourceLocationPtr AdHoc(std::string name, std::string internalId, const char* provider, engine::ResourceType type,
                                  std::vector<engine::ResourceLocationPtr> dependencies = {}) {
  return std::make_shared<engine::BasicResourceLocation>(std::move(name), std::move(internalId), provider, type, std::move(dependencies));
}
}  // namespace

// Shared ending of the catalog operations: the callback is attached, then the handle is filed, and
// the same handle goes back to the caller. It must not be released separately while the owner
// still counts on it.
engine::OperationHandle ResManager::FileAndNotify(const engine::OperationHandle& handle, const Owner& refer, HandleCallback cb) {
  if (cb) handle.OnCompleted(std::move(cb));
  CreateReference(handle, refer);
  return handle;
}

engine::OperationHandle ResManager::AutoUpdateInitializeAsync(const Owner& refer, HandleCallback cb) {
  return FileAndNotify(engine::ContentSystem::Instance().InitializeAsync().Untyped(), refer, std::move(cb));
}

engine::OperationHandle ResManager::ALoadRuntimeData(const Owner& refer, HandleCallback cb) {
  engine::ContentSystem& content = engine::ContentSystem::Instance();
  engine::ResourceLocationPtr location =
      AdHoc("RuntimeData", content.RuntimePath() + "/settings.json", engine::kFileDataProviderId, engine::ResourceType::RuntimeSettings);
  return FileAndNotify(content.LoadAssetAsync(location, engine::ResourceType::RuntimeSettings), refer, std::move(cb));
}

std::optional<std::string> ResManager::AGetRemoteCatalogUrl(const engine::RuntimeSettings* runTimeData) const {
  if (!runTimeData || runTimeData->catalogLocations.empty() || !runTimeData->catalogLocations.front()) return std::nullopt;
  // The settings name the hash file, and the catalog is taken to lie beside it: "catalog_1.hash"
  // becomes "catalog_1.json". Each occurrence in the id is replaced, not just the ending.
  const std::string id = ReplaceAll(runTimeData->catalogLocations.front()->InternalId(), ".hash", ".json");
  return engine::ContentSystem::Instance().ResolveInternalId(id);
}

std::string ResManager::AGetCachedCatalogUrl(const std::string& urlRemoteCatalog) const {
  const engine::ContentSystem& content = engine::ContentSystem::Instance();
  const std::size_t slash = urlRemoteCatalog.find_last_of('/');
  // For "content/v1/catalog_1.json" the name is "catalog_1.json"; an address without a slash is
  // used whole, and one ending in a slash gives an empty name, refused below.
  const std::string name = slash == std::string::npos ? urlRemoteCatalog : urlRemoteCatalog.substr(slash + 1);
  const std::string folder = content.ResolveInternalId(KeyedAssetsCacheDataFolder());
  const std::string path = content.ResolveInternalId(KeyedAssetsCacheDataFolder() + name);
  // The name is checked as it resolves: a placeholder in it must not lead out of the folder either.
  if (path.rfind(folder, 0) != 0 || !engine::IsPlainPathSegment(path.substr(folder.size()))) {
    engine::LogError("Refused cached catalog path for {0}: its file name would leave the content cache folder", urlRemoteCatalog);
    return {};
  }
  return path;
}

engine::OperationHandle ResManager::CheckCatalog(const std::string& urlRemoteCatalog, const Owner& refer, HandleCallback cb) {
  // The reverse of the swap in AGetRemoteCatalogUrl: "catalog_1.json" leads back to
  // "catalog_1.hash".
  const std::string url = ReplaceAll(urlRemoteCatalog, ".json", ".hash");
  engine::ResourceLocationPtr location = AdHoc(url, url, engine::kFileDataProviderId, engine::ResourceType::TextAsset);
  return FileAndNotify(engine::ContentSystem::Instance().LoadAssetAsync(location, engine::ResourceType::TextAsset), refer, std::move(cb));
}

engine::OperationHandle ResManager::UpdateCatalogs(const std::string& cachePath, const Owner& refer, HandleCallback cb) {
  engine::ContentSystem& content = engine::ContentSystem::Instance();
  // The old catalogs go before the new load is requested, so keys that only they listed cannot be
  // found in the meantime, and a failed load does not bring them back.
  content.ClearResourceLocators();
  return FileAndNotify(content.LoadContentCatalogAsync(cachePath, false).Untyped(), refer, std::move(cb));
}

engine::OperationHandle ResManager::GetDownloadSizeAsync(const std::vector<engine::ContentKey>& keys, const Owner& refer, HandleCallback cb) {
  return FileAndNotify(engine::ContentSystem::Instance().GetDownloadSizeAsync(keys).Untyped(), refer, std::move(cb));
}

engine::OperationHandle ResManager::DownloadDependenciesAsync(const std::vector<engine::ContentKey>& keys, const Owner& refer,
                                                              HandleCallback cb) {
  return FileAndNotify(engine::ContentSystem::Instance().DownloadDependenciesAsync(keys, false), refer, std::move(cb));
}

engine::OperationHandle ResManager::ClearDependencyCacheAsync(const std::vector<engine::ContentKey>& keys, const Owner& refer,
                                                              HandleCallback cb) {
  return FileAndNotify(engine::ContentSystem::Instance().ClearDependencyCacheAsync(keys, false).Untyped(), refer, std::move(cb));
}

// Takes bare locations, such as the list filled by CullAndConvertValidKeyList. Passing true leaves
// the release to the content system, which is why the handle is not filed: an owner's unload must
// not release it as well.
engine::OperationHandle ResManager::ClearDependencyCacheAsync(const std::vector<engine::ResourceLocationPtr>& keyList) {
  std::vector<engine::ContentKey> keys(keyList.begin(), keyList.end());
  return engine::ContentSystem::Instance().ClearDependencyCacheAsync(keys, true).Untyped();
}

}  // namespace Common::Utils
