// AssetsBundleManager: the path-based way of getting content beside the keyed content system.
// Bundles are named after an asset's folder (GenerateAssetBundleName), found in the persistent data
// directory or else in the package, loaded with every bundle the root manifest says they need, and
// then asked for one asset by its path (or file name).
//
//   auto* bundles = Common::Utils::AssetsBundleManager::Instance();   // needs the root bundle
//   std::shared_ptr<engine::ContentObject> bg = bundles->LoadAssetSync("Assets/Res/UI/Login/Bg.png");
//   bundles->LoadAssetAsync("Assets/Res/UI/Login/Bg.png", [](auto asset) { ... }, [](float p) { ... });
//
// A record's file: <persistent data>/<name> when that file exists, else the package's
// aa/<file the manifest names for it> (aa/<name> for a name the manifest does not know). Made
// without the root bundle "AssetBundles", Instance() throws, and so does every later attempt. Tasks
// run on CoroutineController; bundles loaded here stay loaded for the run. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/singleton.h"
#include "engine/content/asset_bundle_manifest.h"
#include "engine/content/content_object.h"
#include "resources/asset_bundle_info.h"

namespace Common::Utils {

class AssetsBundleManager : public Common::Template::Singleton<AssetsBundleManager> {
 public:
  static constexpr const char* kTypeName = "Common.Utils.AssetsBundleManager";
  // The class name that starts this class's log lines ("[AssetsBundleManager]: ...").
  static constexpr const char* kClassName = "AssetsBundleManager";

  using RecordPtr = std::shared_ptr<AssetBundleInfo>;
  using BundlePtr = AssetBundleInfo::BundlePtr;
  using AssetLoaded = std::function<void(std::shared_ptr<engine::ContentObject>)>;
  using AssetProgress = std::function<void(float)>;

  // Closes the bundles an earlier manager of this engine opened (never the keyed content system's),
  // then loads the root bundle and its manifest. Throws std::runtime_error without the root bundle.
  void Init() override;

  // Finds or makes the record of a bundle name (lower-cased, except "AssetBundles") and raises its
  // RefCount. `loaded` is not used.
  RecordPtr GetAssetBundleInfo(const std::string& name, bool loaded = false);
  RecordPtr GetAssetBundleInfoByPath(const std::string& path, bool loaded = false);
  // Every bundle the named one needs; none without a manifest.
  std::optional<std::vector<std::string>> GetAllDependencies(const std::string& name) const;
  static std::string _GenerateAssetBundleName(const std::string& path);
  static std::string _GetAssetNameFromPath(const std::string& path);

  // The path's bundle, loaded now with its dependencies; nullptr on any failure.
  BundlePtr Load(const std::string& path);
  // The record's tasks, started on CoroutineController.
  void LoadCoroutine(const std::string& path, AssetBundleInfo::Loaded loaded);
  void LoadAsync(const std::string& path, AssetBundleInfo::Loaded loaded, AssetBundleInfo::RequestProgress progress = {});
  // The progress record of the started load (nullptr when the task made none).
  std::shared_ptr<AssetBundleInfoLoadResult> LoadAsyncEx(const std::string& path, AssetBundleInfo::Loaded loaded,
                                                         AssetBundleInfo::ResultProgress progress);

  // The path's asset from its bundle, now (AssetBundle::LoadAssetByPath: its key, else its file
  // name); nullptr without either.
  std::shared_ptr<engine::ContentObject> LoadAssetSync(const std::string& path);
  // LoadCoroutine, then `loaded` gets the named asset (nullptr without the bundle or the asset).
  void LoadAssetCoroutine(const std::string& path, AssetLoaded loaded);
  // LoadAsyncEx, then the asset asynchronously: `progress` runs from 0 to 1 over both (the bundle's
  // part n/(n+1) of it for n dependencies), and `loaded` gets the asset, or nullptr when the bundle
  // or the asset is missing.
  std::shared_ptr<AssetBundleInfoLoadResult> LoadAssetAsync(const std::string& path, AssetLoaded loaded, AssetProgress progress);

  std::map<std::string, RecordPtr> m_cacheAssetsBundle;
  std::map<std::string, RecordPtr> m_localAssetsBundle;
  BundlePtr m_rootAssetBundle;
  std::shared_ptr<engine::AssetBundleManifest> m_rootManifest;

 private:
  RecordPtr AddRecord(std::map<std::string, RecordPtr>& records, std::string path, const std::string& name);
  // Where the package keeps the named bundle.
  std::string PackageBundlePath(const std::string& name) const;
  // The asset step of LoadAssetAsync, once the bundle's load is done.
  engine::Task LoadAssetOf(BundlePtr bundle, std::string assetPath, float dependencyCount, AssetLoaded loaded, AssetProgress progress);
};

}  // namespace Common::Utils
