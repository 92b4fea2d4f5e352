// AssetsBundleManager: records by bundle name, the root manifest, and loads of bundles and assets.
#include "resources/assets_bundle_manager.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "base/coroutine_controller.h"
#include "engine/content/asset_bundle_files.h"
#include "engine/content/package_files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/path_confinement.h"
#include "resources/bundle_names.h"

namespace Common::Utils {

// Turns asset paths into bundle names, bundle names into records and records into loads. One map
// holds records whose file lies in the persistent data directory, the other those read from the
// package. Init has to come first: it loads the root bundle and its manifest, from which later
// records take their dependencies and package file names. Synchronous calls go straight to the
// record, while the others start its task on CoroutineController. LoadAssetAsync watches the
// bundle's progress record and, once that is done, starts a second task for the asset.
void AssetsBundleManager::Init() {
  engine::LogInfo("[{0}]: AssetsBundleManager init!", kClassName);
  engine::BundleFiles::Instance().UnloadAll();
  m_cacheAssetsBundle.clear();
  m_localAssetsBundle.clear();
  // The root name passes through name generation unchanged: it has no slash to cut at, and the
  // "AssetBundles" prefix returns before an extension is added or the case lowered.
  RecordPtr root = GetAssetBundleInfo(_GenerateAssetBundleName(Extend::kRootAssetBundleName));
  m_rootAssetBundle = root->AssetBundle();
  if (!m_rootAssetBundle) {
    throw std::runtime_error(engine::Format("[{0}]: the root bundle {1} cannot be loaded from {2}", kClassName, root->Name(), root->Path()));
  }
  engine::Result<std::shared_ptr<engine::AssetBundleManifest>> manifest = engine::AssetBundleManifest::LoadFrom(*m_rootAssetBundle);
  if (manifest) {
    // Dependencies are copied into a record when it is made, so only records made after this point
    // take theirs from this manifest.
    m_rootManifest = *manifest;
  } else if (manifest.code() != engine::StatusCode::not_found) {
    // A missing manifest passes without a log line and other failures are logged, but neither
    // stops Init.
    engine::LogError("[{0}]: {1}", kClassName, manifest.message());
  }
}

// The search order is persistent records, a persistent file on disk, package records, then a new
// package record. Because the disk is checked before the package records, a file that appears in
// persistent data later gets its own record, which wins from then on even if a package record of
// that name exists.
AssetsBundleManager::RecordPtr AssetsBundleManager::GetAssetBundleInfo(const std::string& name, bool /*loaded*/) {
  const std::string key = Extend::AssetBundleNameCase(name);
  if (auto cached = m_cacheAssetsBundle.find(key); cached != m_cacheAssetsBundle.end()) {
    cached->second->SetRefCount(cached->second->RefCount() + 1);
    return cached->second;
  }
  // A key that fails this check is never joined to the persistent directory and goes on to the
  // package lookup.
  if (engine::IsPlainFileName(key)) {
    const std::filesystem::path persistent =
        std::filesystem::path(engine::Engine::Current().application().persistentDataPath) / key;
    // With the error code overload a file system error reads as "no such file" instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(persistent, ec)) return AddRecord(m_cacheAssetsBundle, persistent.string(), key);
  }
  if (auto local = m_localAssetsBundle.find(key); local != m_localAssetsBundle.end()) {
    local->second->SetRefCount(local->second->RefCount() + 1);
    return local->second;
  }
  return AddRecord(m_localAssetsBundle, PackageBundlePath(key), key);
}

// The count starts at 1 because the lookup that makes the record counts as its first.
AssetsBundleManager::RecordPtr AssetsBundleManager::AddRecord(std::map<std::string, RecordPtr>& records, std::string path,
                                                              const std::string& name) {
  auto record = std::make_shared<AssetBundleInfo>(std::move(path), name, GetAllDependencies(name));
  record->SetRefCount(1);
  records[name] = record;
  return record;
}

std::string AssetsBundleManager::PackageBundlePath(const std::string& name) const {
  const std::string file = (m_rootManifest ? m_rootManifest->FileOf(name) : std::nullopt).value_or(name);
  engine::Result<std::filesystem::path> path = engine::PathUnderRoot(engine::Engine::Current().packageFiles().root(), "aa/" + file);
  // A path that PathUnderRoot refuses becomes an empty string, so the record is still made, only
  // without a usable path.
  return path ? path->string() : std::string();
}

AssetsBundleManager::RecordPtr AssetsBundleManager::GetAssetBundleInfoByPath(const std::string& path, bool loaded) {
  return GetAssetBundleInfo(_GenerateAssetBundleName(path), loaded);
}

std::optional<std::vector<std::string>> AssetsBundleManager::GetAllDependencies(const std::string& name) const {
  if (!m_rootManifest) return std::nullopt;
  return m_rootManifest->GetAllDependencies(name);
}

std::string AssetsBundleManager::_GenerateAssetBundleName(const std::string& path) { return Extend::GenerateAssetBundleName(path); }

std::string AssetsBundleManager::_GetAssetNameFromPath(const std::string& path) { return Extend::AssetNameFromPath(path); }

// Both the lookup and the load sit inside the try, so a standard exception from either ends as
// nullptr. Each call also raises the record's RefCount.
AssetsBundleManager::BundlePtr AssetsBundleManager::Load(const std::string& path) {
  try {
    return GetAssetBundleInfoByPath(path)->AssetBundle();
  } catch (const std::exception&) {
    return nullptr;  // logged where it failed
  }
}

void AssetsBundleManager::LoadCoroutine(const std::string& path, AssetBundleInfo::Loaded loaded) {
  // The pointer returned by the lookup dies with this statement; the map's copy keeps the record
  // alive while its task runs. A lookup that throws does so in the caller, not in the task.
  CoroutineController::StartGlobalTask(GetAssetBundleInfoByPath(path)->LoadCoroutine(std::move(loaded)));
}

void AssetsBundleManager::LoadAsync(const std::string& path, AssetBundleInfo::Loaded loaded, AssetBundleInfo::RequestProgress progress) {
  CoroutineController::StartGlobalTask(GetAssetBundleInfoByPath(path)->LoadAsync(std::move(loaded), std::move(progress)));
}

std::shared_ptr<AssetBundleInfoLoadResult> AssetsBundleManager::LoadAsyncEx(const std::string& path, AssetBundleInfo::Loaded loaded,
                                                                            AssetBundleInfo::ResultProgress progress) {
  std::shared_ptr<AssetBundleInfoLoadResult> result;
  // Writes to a local through a reference, so the task has to call it before StartGlobalTask
  // returns.
  auto keep = [&result](std::shared_ptr<AssetBundleInfoLoadResult> started) { result = std::move(started); };
  CoroutineController::StartGlobalTask(GetAssetBundleInfoByPath(path)->LoadAsyncEx(keep, std::move(loaded), std::move(progress)));
  return result;
}

std::shared_ptr<engine::ContentObject> AssetsBundleManager::LoadAssetSync(const std::string& path) {
  BundlePtr bundle = Load(path);
  if (!bundle) return nullptr;
  engine::Result<std::shared_ptr<engine::ContentObject>> asset = bundle->LoadAssetByPath(Extend::WithForwardSlashes(path));
  return asset ? *asset : nullptr;
}

void AssetsBundleManager::LoadAssetCoroutine(const std::string& path, AssetLoaded loaded) {
  // The path is converted now and owned by the lambda, since the caller's string may be gone when
  // the bundle arrives. Without a callback the bundle still loads, but no asset is looked up.
  LoadCoroutine(path, [loaded = std::move(loaded), asset_path = Extend::WithForwardSlashes(path)](BundlePtr bundle) {
    if (!loaded) return;
    engine::Result<std::shared_ptr<engine::ContentObject>> asset =
        bundle ? bundle->LoadAssetByPath(asset_path) : engine::Result<std::shared_ptr<engine::ContentObject>>(nullptr);
    loaded(asset ? *asset : nullptr);
  });
}

std::shared_ptr<AssetBundleInfoLoadResult> AssetsBundleManager::LoadAssetAsync(const std::string& path, AssetLoaded loaded,
                                                                               AssetProgress progress) {
  // Shared by every copy of the observer, so the asset step starts once even if the finished
  // record is seen again.
  auto asset_started = std::make_shared<bool>(false);
  auto observe = [this, asset_started, asset_path = Extend::WithForwardSlashes(path), loaded,
                  progress](const AssetBundleInfoLoadResult& record) {
    const auto n = static_cast<float>(record.TotalCount());
    if (!record.IsDone()) {
      // With 3 dependencies and the bundle load at 0.5 this reports 0.5 * 3 / 4 = 0.375. With none
      // the bundle's share is 0 and the asset step covers the whole range.
      if (progress) progress(record.Progress() * n / (n + 1));
      return;
    }
    if (*asset_started) return;
    *asset_started = true;
    CoroutineController::StartGlobalTask(LoadAssetOf(record.AssetBundle(), asset_path, n, loaded, progress));
  };
  return LoadAsyncEx(path, {}, observe);
}

// The parameters are taken by value because the coroutine frame must own them across frames.
// Without a bundle the callback gets nullptr at once and progress is not reported.
engine::Task AssetsBundleManager::LoadAssetOf(BundlePtr bundle, std::string assetPath, float dependencyCount, AssetLoaded loaded,
                                              AssetProgress progress) {
  if (!bundle) {
    if (loaded) loaded(nullptr);
    co_return;
  }
  const std::string assetName = _GetAssetNameFromPath(assetPath);
  std::shared_ptr<engine::LoadRequest<engine::ContentObject>> request = engine::LoadAssetAsync(bundle, assetPath);
  while (!request->IsDone()) {
    // Continues where the bundle's part ended: with 3 dependencies it starts at 3 / 4 = 0.75, and
    // a request at 0.5 gives 3.5 / 4 = 0.875.
    if (progress) progress((request->progress + dependencyCount) / (dependencyCount + 1));
    co_await engine::NextFrame();
  }
  // Sent for a failed request too, so 1 means finished, not loaded; the callback's argument tells
  // which.
  if (progress) progress(1);
  if (request->result) {
    engine::LogInfo("[{0}]: {1} async load asset {2} success!", kClassName, bundle->name(), assetName);
  } else {
    engine::LogError("[{0}]: {1} async load asset {2} failed: {3}", kClassName, bundle->name(), assetName, request->failure.message());
  }
  if (loaded) loaded(request->result);
  co_await engine::NextFrame();
}

}  // namespace Common::Utils
