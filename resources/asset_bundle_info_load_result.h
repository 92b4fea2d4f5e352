// AssetBundleInfoLoadResult: the progress record of an asynchronous bundle load with its
// dependencies. Only the load task that made it updates it, through the updater it hands back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/content/asset_bundle.h"

namespace Common::Utils {

class AssetBundleInfoLoadResult {
 public:
  using UpdateAssetBundleInfoLoadResult =
      std::function<void(float progress, std::uint32_t loadedCount, bool isDone, std::shared_ptr<engine::AssetBundle> bundle)>;

  // Progress 0, not done, nothing loaded; `updater` receives the function that sets the four fields.
  AssetBundleInfoLoadResult(std::uint32_t totalCount, UpdateAssetBundleInfoLoadResult& updater) : m_totalCount(totalCount) {
    updater = [this](float progress, std::uint32_t loadedCount, bool isDone, std::shared_ptr<engine::AssetBundle> bundle) {
      UpdateProperty(progress, loadedCount, isDone, std::move(bundle));
    };
  }
  AssetBundleInfoLoadResult(const AssetBundleInfoLoadResult&) = delete;
  AssetBundleInfoLoadResult& operator=(const AssetBundleInfoLoadResult&) = delete;

  float Progress() const { return m_progress; }
  bool IsDone() const { return m_isDone; }
  std::uint32_t TotalCount() const { return m_totalCount; }
  std::uint32_t LoadedCount() const { return m_loadedCount; }
  const std::shared_ptr<engine::AssetBundle>& AssetBundle() const { return m_assetBundle; }

  void UpdateProperty(float progress, std::uint32_t loadedCount, bool isDone, std::shared_ptr<engine::AssetBundle> bundle) {
    m_progress = progress;
    m_loadedCount = loadedCount;
    m_isDone = isDone;
    m_assetBundle = std::move(bundle);
  }

 private:
  float m_progress = 0;
  bool m_isDone = false;
  std::uint32_t m_totalCount = 0;
  std::uint32_t m_loadedCount = 0;
  std::shared_ptr<engine::AssetBundle> m_assetBundle;
};

}  // namespace Common::Utils
