// AssetBundleInfo: the asset bundle manager's record of one bundle name, and its loads: synchronous
// (dependencies first), frame-stepped, asynchronous alone, and asynchronous with its dependencies
// loading side by side and a progress record. Records live for the run; a bundle loaded here is
// never unloaded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset_bundle.h"
#include "engine/content/load_request.h"
#include "engine/core/task.h"
#include "resources/asset_bundle_info_load_result.h"

namespace Common::Utils {

class AssetBundleInfo {
 public:
  // The class name that starts this class's log lines ("[AssetBundleInfo]: ...").
  static constexpr const char* kClassName = "AssetBundleInfo";

  using BundlePtr = std::shared_ptr<engine::AssetBundle>;
  using Loaded = std::function<void(BundlePtr)>;
  using RequestProgress = std::function<void(const engine::LoadRequest<engine::AssetBundle>&)>;
  using ResultReady = std::function<void(std::shared_ptr<AssetBundleInfoLoadResult>)>;
  using ResultProgress = std::function<void(const AssetBundleInfoLoadResult&)>;

  AssetBundleInfo(std::string path, std::string name) : m_name(std::move(name)), path_(std::move(path)) {}
  AssetBundleInfo(std::string path, std::string name, std::optional<std::vector<std::string>> dependencies)
      : m_name(std::move(name)), m_arrDependencies(std::move(dependencies)), path_(std::move(path)) {}

  bool m_bIsLoading = false;
  std::string m_name;
  // Every bundle this one needs; none for the root bundle (none reads as empty).
  std::optional<std::vector<std::string>> m_arrDependencies;
  BundlePtr m_assetBundle;

  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  // Lookups of this record; raised by every lookup, never lowered.
  std::int32_t RefCount() const { return ref_count_; }
  void SetRefCount(std::int32_t count) { ref_count_ = count; }

  bool IsValid() const { return m_assetBundle != nullptr; }
  bool IsLoading() const { return m_bIsLoading; }
  bool IsDone() const { return IsValid() && !IsLoading(); }
  const std::string& Name() const { return m_name; }

  // The bundle, loaded now with its dependencies when absent and no load runs; logs
  // "[AssetBundleInfo]: <path> sync load success" or "... sync load failed". Throws
  // std::runtime_error "[AssetBundleInfo]: <name> async load dependency failed" when a dependency
  // stays absent (one whose load is already running, further up the same chain, is not waited for).
  BundlePtr AssetBundle();

  // Frame-stepped tasks (run them on CoroutineController). Each calls `loaded` (when given) once,
  // with the bundle or nullptr when it could not be loaded.
  // Loads synchronously when needed, a frame later hands over the bundle.
  engine::Task LoadCoroutine(Loaded loaded);
  // Loads the bundle's own file asynchronously (no dependencies); `progress` sees the request
  // every frame.
  engine::Task LoadAsync(Loaded loaded, RequestProgress progress = {});
  // Dependencies first, each through its own LoadAsyncEx, side by side, then the bundle's file. `rt`
  // gets the progress record at once; `progress` sees it every frame. A load that fails (a
  // dependency's or the file's) ends with the record done and no bundle, so whoever waits on it
  // hears of it. A second LoadAsyncEx while one runs follows the running one's progress record. A
  // dependency that is already loading (one that may in turn be waiting on this bundle) is not
  // waited for: the bundle's assets read from its own file.
  engine::Task LoadAsyncEx(ResultReady rt, Loaded loaded, ResultProgress progress);

  // The synchronous load: dependencies, then the file; logs and rethrows what goes wrong.
  void _AssetBundleLoad();
  void _AssetBundleDependenciesLoad();
  BundlePtr _SearchAssetBundle() const { return nullptr; }

 private:
  std::string path_;
  std::int32_t ref_count_ = 0;
  // The progress record of the LoadAsyncEx that runs now.
  std::shared_ptr<AssetBundleInfoLoadResult> running_;
};

}  // namespace Common::Utils
