// ResManager: frame-stepped load tasks, scenes, and sprite atlases asked for by the engine.
#include "resources/res_manager.h"

#include <utility>

#include "engine/core/log.h"

namespace Common::Utils {

// Steps loads across frames as coroutines, passes scene work on to the content system, and answers
// requests for sprite atlases. The load and instantiate tasks start an operation, wait for it,
// call the callback unless it is empty, and then give up one more frame. They take their
// parameters by value because a coroutine outlives the call that made it.
engine::Task ResManager::ALoadSync(std::string path, ObjectCallback action, Owner refer) {
  engine::OperationHandle handle = engine::ContentSystem::Instance().LoadAssetAsync(path);
  // The handle is filed before the first wait, so an unload of refer while the load is still
  // running already finds it.
  CreateReference(handle, refer);
  co_await engine::WaitFor(handle);
  if (action) action(handle.Result());
  co_await engine::NextFrame();
}

engine::Task ResManager::AInstantiateSync(std::string path, GameObjectCallback action, Owner refer) {
  engine::OperationHandle handle = engine::ContentSystem::Instance().InstantiateAsync(path, nullptr, false, true).Untyped();
  CreateReference(handle, refer);
  co_await engine::WaitFor(handle);
  if (action) action(handle.ResultAs<engine::GameObject>());
  co_await engine::NextFrame();
}

engine::Task ResManager::AInstantiateObjectSync(std::string path, ObjectCallback action) {
  engine::OperationHandle handle = engine::ContentSystem::Instance().LoadAssetAsync(path);
  co_await engine::WaitFor(handle);
  std::shared_ptr<engine::ContentObject> asset = handle.Result();
  // The copy is made before Release, while the handle still holds the asset. A load without a
  // result gives the callback nullptr.
  std::shared_ptr<engine::ContentObject> copy = asset ? asset->Clone() : nullptr;
  Release(handle);
  if (action) action(std::move(copy));
  co_await engine::NextFrame();
}

engine::Task ResManager::PreloadSpriteAltas(std::string altasName) {
  LuaAPI_ALoadSync(AltasKey(altasName), Owner(altasName), nullptr);
  co_await engine::NextFrame();
}

engine::TypedOperationHandle<engine::SceneInstance> ResManager::ALoadSceneAsync(const std::string& path, engine::SceneLoadMode loadMode,
                                                                                bool activateOnLoad, int priority) {
  engine::LogInfo("Resources Async Load Scene Asset Path :{0}", path);
  return engine::ContentSystem::Instance().LoadSceneAsync(path, loadMode, activateOnLoad, priority);
}

engine::OperationHandle ResManager::UnloadSceneAsync(const engine::OperationHandle& handle, bool autoReleaseHandle) {
  return engine::ContentSystem::Instance().UnloadSceneAsync(handle, autoReleaseHandle);
}

// Preloading and late requests both build their key here, so they agree on it: "hero" gives
// "Assets/Res/SpriteAltas/hero.spriteatlas".
std::string ResManager::AltasKey(const std::string& altasName) { return "Assets/Res/SpriteAltas/" + altasName + ".spriteatlas"; }

void ResManager::OnAltasRequested(const std::string& altasName, AtlasCallback action) {
  engine::LogInfo("Resources Request Load Altas Name :{0}", altasName);
  LoadSpriteAltas(std::move(action), altasName);
}

void ResManager::LoadSpriteAltas(AtlasCallback action, const std::string& altasName) {
  const std::string key = AltasKey(altasName);
  if (Sync) {
    std::shared_ptr<engine::SpriteAtlas> atlas = ALoadSyncEx<engine::SpriteAtlas>(key);
    if (action) action(std::move(atlas));
    return;
  }
  // The callback moves into the closure because the atlas may arrive in a later frame, when the
  // parameter is gone.
  LuaAPI_ALoadSync(key, Owner(altasName), [action = std::move(action)](const engine::OperationHandle& handle) {
    if (action) action(handle.ResultAs<engine::SpriteAtlas>());
  });
}

}  // namespace Common::Utils
