// AssetBundleInfo: one bundle's synchronous, frame-stepped and asynchronous loads.
#include "resources/asset_bundle_info.h"

#include <stdexcept>

#include "base/coroutine_controller.h"
#include "engine/content/asset_bundle_files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "resources/assets_bundle_manager.h"

namespace Common::Utils {

namespace {
std::shared_ptr<AssetBundleInfo> DependencyRecord(const std::string& name) {
  return AssetsBundleManager::Instance()->GetAssetBundleInfo(name);
}

// Where the dependencies of a LoadAsyncEx stand: how many count as loaded (no slot, or a done
// record), the sum of the started ones' progress, and whether one ended without its bundle.
struct DependencyProgress {
  std::uint32_t loaded = 0;
  float progress = 0;
  bool failed = false;
};

DependencyProgress Measure(const std::vector<std::shared_ptr<AssetBundleInfoLoadResult>>& slots) {
  DependencyProgress now;
  for (const auto& slot : slots) {
    if (!slot || slot->IsDone()) ++now.loaded;
    if (slot) now.progress += slot->Progress();
    if (slot && slot->IsDone() && !slot->AssetBundle()) now.failed = true;
  }
  return now;
}
}  // namespace

AssetBundleInfo::BundlePtr AssetBundleInfo::AssetBundle() {
  if (!m_assetBundle && !m_bIsLoading) _AssetBundleLoad();
  if (m_assetBundle) {
    engine::LogInfo("[{0}]: {1} sync load success", kClassName, Path());
  } else {
    engine::LogError("[{0}]: {1} sync load failed", kClassName, Path());
  }
  return m_assetBundle;
}

void AssetBundleInfo::_AssetBundleLoad() {
  m_bIsLoading = true;
  try {
    _AssetBundleDependenciesLoad();
    engine::Result<BundlePtr> bundle = engine::BundleFiles::Instance().Load(Path());
    if (bundle) m_assetBundle = *bundle;
  } catch (const std::exception& e) {
    m_bIsLoading = false;
    engine::LogError(e.what());
    throw;
  }
  m_bIsLoading = false;
}

void AssetBundleInfo::_AssetBundleDependenciesLoad() {
  if (!m_arrDependencies) return;
  for (const std::string& dependency : *m_arrDependencies) {
    std::shared_ptr<AssetBundleInfo> record = DependencyRecord(dependency);
    // One already loading is further up this chain (bundles that need each other): it is there
    // once the chain unwinds.
    if (record->IsLoading()) continue;
    if (!record->AssetBundle()) {
      throw std::runtime_error(engine::Format("[{0}]: {1} async load dependency failed", kClassName, m_name));
    }
  }
}

engine::Task AssetBundleInfo::LoadCoroutine(Loaded loaded) {
  if (!m_assetBundle && !m_bIsLoading) {
    try {
      _AssetBundleLoad();
    } catch (const std::exception&) {
      // Logged by the load; the caller still hears that there is no bundle.
    }
    if (m_assetBundle) {
      engine::LogInfo("[{0}]: {1} coroutine load success", kClassName, m_name);
    } else {
      engine::LogError("[{0}]: {1} coroutine load failed", kClassName, m_name);
    }
    co_await engine::NextFrame();
  }
  if (loaded) loaded(m_assetBundle);
  co_await engine::NextFrame();
}

engine::Task AssetBundleInfo::LoadAsync(Loaded loaded, RequestProgress progress) {
  if (m_assetBundle) {
    if (loaded) loaded(m_assetBundle);
    co_return;
  }
  m_bIsLoading = true;
  std::shared_ptr<engine::LoadRequest<engine::AssetBundle>> request = engine::BundleFiles::Instance().LoadAsync(Path());
  while (!request->IsDone()) {
    if (progress) progress(*request);
    co_await engine::NextFrame();
  }
  if (progress) progress(*request);
  if (request->result) m_assetBundle = request->result;
  m_bIsLoading = false;
  if (m_assetBundle) {
    engine::LogInfo("[{0}]: {1} async load success!", kClassName, m_name);
  } else {
    engine::LogError("[{0}]: {1} async load failed", kClassName, m_name);
  }
  if (loaded) loaded(m_assetBundle);
}

engine::Task AssetBundleInfo::LoadAsyncEx(ResultReady rt, Loaded loaded, ResultProgress progress) {
  if (running_) {
    std::shared_ptr<AssetBundleInfoLoadResult> followed = running_;
    if (rt) rt(followed);
    // The wait holds a plain pointer (the frame keeps `followed`): a capture that owns something is
    // destroyed twice by this compiler when the wait is a temporary of the co_await.
    co_await engine::WaitForDone([record = followed.get()] { return record->IsDone(); });
    if (progress) progress(*followed);
    if (loaded) loaded(followed->AssetBundle());
    co_return;
  }

  const std::vector<std::string> dependencies = m_arrDependencies.value_or(std::vector<std::string>{});
  const auto total = static_cast<std::uint32_t>(dependencies.size());
  AssetBundleInfoLoadResult::UpdateAssetBundleInfoLoadResult update;
  auto result = std::make_shared<AssetBundleInfoLoadResult>(total, update);
  // One slot per dependency: empty while it needs no waiting (loaded already), else its progress.
  auto slots = std::make_shared<std::vector<std::shared_ptr<AssetBundleInfoLoadResult>>>(dependencies.size());
  m_bIsLoading = true;
  running_ = result;
  if (rt) rt(result);
  auto report = [&] {
    if (progress) progress(*result);
  };
  auto fail = [&](const std::string& message) {
    m_bIsLoading = false;
    running_ = nullptr;
    engine::LogError(message);
    update(result->Progress(), result->LoadedCount(), true, nullptr);
    report();
    if (loaded) loaded(nullptr);
  };

  float weight = 1;
  for (std::size_t i = 0; i < dependencies.size(); ++i) {
    std::shared_ptr<AssetBundleInfo> record = DependencyRecord(dependencies[i]);
    if (!record->IsValid() && !record->IsLoading()) {
      // Its first step, run by the start, hands over its progress record.
      auto keep = [slots, i](std::shared_ptr<AssetBundleInfoLoadResult> started) { (*slots)[i] = std::move(started); };
      CoroutineController::StartGlobalTask(record->LoadAsyncEx(keep, {}, {}));
      weight += 1;
    }
    co_await engine::NextFrame();
  }

  DependencyProgress dependencies_now = Measure(*slots);
  while (dependencies_now.loaded < total) {
    update(dependencies_now.progress / weight, dependencies_now.loaded, false, nullptr);
    report();
    co_await engine::NextFrame();
    dependencies_now = Measure(*slots);
  }
  const std::uint32_t loadedCount = dependencies_now.loaded;
  if (dependencies_now.failed) {
    fail(engine::Format("[{0}]: {1} async load dependency failed", kClassName, m_name));
    co_return;
  }

  if (m_assetBundle) {
    m_bIsLoading = false;
    running_ = nullptr;
    update(1, loadedCount, true, m_assetBundle);
    report();
    if (loaded) loaded(m_assetBundle);
    co_return;
  }

  std::shared_ptr<engine::LoadRequest<engine::AssetBundle>> request = engine::BundleFiles::Instance().LoadAsync(Path());
  while (!request->IsDone()) {
    const float fraction = (weight - 1 + request->progress) / weight;
    engine::LogInfo("[{0}]: {1} async load progress is {2}", kClassName, m_name, fraction);
    update(fraction, loadedCount, false, nullptr);
    report();
    co_await engine::NextFrame();
  }
  if (!request->result) {
    fail(engine::Format("[{0}]: {1} async load failed", kClassName, m_name));
    co_return;
  }
  m_bIsLoading = false;
  running_ = nullptr;
  m_assetBundle = request->result;
  update(1, total, true, m_assetBundle);
  report();
  if (loaded) loaded(m_assetBundle);
  engine::LogInfo("[{0}]: {1} async load success!", kClassName, m_name);
  co_await engine::NextFrame();
}

}  // namespace Common::Utils
