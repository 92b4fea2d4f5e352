// AssetInfo: the record of the built-in and bundle load path, one per path, never released. A path
// without "Resources/" is asked of the asset bundle manager first; whatever it does not give comes
// from the built-in resources (engine/content/builtin_resources.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/content_object.h"
#include "engine/content/resource_type.h"
#include "engine/core/task.h"

namespace Common::Utils {

class AssetInfo {
 public:
  using Loaded = std::function<void(std::shared_ptr<engine::ContentObject>)>;
  using Progress = std::function<void(float)>;

  explicit AssetInfo(std::string path) : path_(std::move(path)) {}

  std::shared_ptr<engine::ContentObject> m_object;
  bool m_bIsLoading = false;

  // Not set by the system.
  std::optional<engine::ResourceType> AssetType() const { return asset_type_; }
  void SetAssetType(std::optional<engine::ResourceType> type) { asset_type_ = type; }
  // The first synchronous load of a path with "Resources/" takes every "Resources/" out of it.
  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  // Number of GetAssetInfo calls for the path; never lowered.
  std::int32_t RefCount() const { return ref_count_; }
  void SetRefCount(std::int32_t count) { ref_count_ = count; }

  bool IsValid() const { return m_object != nullptr; }
  bool IsLoading() const { return m_bIsLoading; }
  bool IsDone() const { return IsValid() && !IsLoading(); }

  // The asset, loaded now when absent and no load runs (nullptr when it is found nowhere).
  std::shared_ptr<engine::ContentObject> AssetObject();
  // Frame-stepped tasks (run them on CoroutineController); each calls `loaded` (when given) once,
  // with the asset or nullptr. The first step of GetAsyncObject runs in the call that starts it: a
  // record that holds its asset answers there.
  engine::Task GetCoroutineObject(Loaded loaded);
  engine::Task GetAsyncObject(Loaded loaded, Progress progress = {});
  // The synchronous load; what goes wrong is logged and leaves the record without an asset.
  void _ResourcesLoad();

 private:
  std::optional<engine::ResourceType> asset_type_;
  std::string path_;
  std::int32_t ref_count_ = 0;
};

}  // namespace Common::Utils
