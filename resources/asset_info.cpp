// AssetInfo: loading one path from a bundle or the built-in resources, now or over frames.
#include "resources/asset_info.h"

#include <exception>

#include "engine/content/builtin_resources.h"
#include "engine/core/log.h"
#include "resources/assets_bundle_manager.h"

namespace Common::Utils {

namespace {
constexpr std::string_view kResourcesFolder = "Resources/";

std::string WithoutResourcesFolder(std::string path) {
  for (std::size_t at = path.find(kResourcesFolder); at != std::string::npos; at = path.find(kResourcesFolder, at)) {
    path.erase(at, kResourcesFolder.size());
  }
  return path;
}

// A built-in resource that is not there is the ordinary end of the search; any other failure is
// worth a line.
void LogUnlessMissing(engine::StatusCode code, const std::string& reason) {
  if (code != engine::StatusCode::not_found) engine::LogError(reason);
}
}  // namespace

void AssetInfo::_ResourcesLoad() {
  m_bIsLoading = true;
  try {
    if (path_.find(kResourcesFolder) != std::string::npos) {
      path_ = WithoutResourcesFolder(std::move(path_));
    } else {
      m_object = AssetsBundleManager::Instance()->LoadAssetSync(path_);
    }
    if (!m_object) {
      engine::Result<std::shared_ptr<engine::ContentObject>> builtin = engine::LoadBuiltin(engine::Engine::Current().resources(), path_);
      if (builtin) {
        m_object = *builtin;
      } else {
        LogUnlessMissing(builtin.code(), builtin.message());
      }
    }
  } catch (const std::exception& e) {
    engine::LogError(e.what());
    m_object = nullptr;
  }
  m_bIsLoading = false;
}

std::shared_ptr<engine::ContentObject> AssetInfo::AssetObject() {
  if (!m_object && !m_bIsLoading) _ResourcesLoad();
  return m_object;
}

engine::Task AssetInfo::GetCoroutineObject(Loaded loaded) {
  if (!m_object && !m_bIsLoading) {
    _ResourcesLoad();
    co_await engine::NextFrame();
  }
  if (loaded) loaded(m_object);
  co_await engine::NextFrame();
}

engine::Task AssetInfo::GetAsyncObject(Loaded loaded, Progress progress) {
  if (m_object) {
    if (loaded) loaded(m_object);
    co_return;
  }
  m_bIsLoading = true;
  auto bundle_path_finished = std::make_shared<bool>(false);
  try {
    auto from_bundle = [this, bundle_path_finished](std::shared_ptr<engine::ContentObject> asset) {
      if (asset) m_object = std::move(asset);
      *bundle_path_finished = true;
    };
    AssetsBundleManager::Instance()->LoadAssetAsync(path_, from_bundle, progress);
  } catch (const std::exception& e) {
    engine::LogError(e.what());
    *bundle_path_finished = true;
  }
  // A plain pointer (the frame keeps the flag): an owning capture in the co_await's temporary is
  // destroyed twice by this compiler.
  co_await engine::WaitForDone([finished = bundle_path_finished.get()] { return *finished; });
  if (m_object) {
    m_bIsLoading = false;
    if (loaded) loaded(m_object);
    co_return;
  }

  std::shared_ptr<engine::LoadRequest<engine::ContentObject>> request = engine::LoadBuiltinAsync(path_);
  while (!request->IsDone()) {
    if (progress) progress(request->progress);
    co_await engine::NextFrame();
  }
  if (progress) progress(request->progress);
  if (request->result) {
    m_object = request->result;
  } else {
    LogUnlessMissing(request->failure.code(), request->failure.message());
  }
  m_bIsLoading = false;
  if (loaded) loaded(m_object);
}

}  // namespace Common::Utils
