// Scene loads and unloads: a scene asset's tree as the active scene's content.
#include "engine/content/content_system.h"

#include "engine/content/template_asset.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// Destroys what a scene load made: every root of its scene (single), or its own tree (additive).
void DestroyScene(const SceneInstance& scene) {
  if (!Engine::HasCurrent()) return;
  if (!scene.single()) {
    if (GameObject* root = scene.root()) Destroy(root);
    return;
  }
  // The roots are gathered first and destroyed afterwards, so nothing is destroyed while the
  // scene's root list is being walked. Objects of other scenes are left out.
  std::vector<GameObject*> doomed;
  for (Transform* root : Engine::Current().SceneRoots()) {
    GameObject* object = root->gameObject();
    if (object && object->IsAlive() && object->scene() == scene.scene()) doomed.push_back(object);
  }
  for (GameObject* object : doomed) Destroy(object);
}
}  // namespace

TypedOperationHandle<SceneInstance> ContentSystem::LoadSceneAsync(const ContentKey& key, SceneLoadMode mode,
                                                                  bool activateOnLoad, int priority) {
  (void)priority;
  std::string error;
  ResourceLocationPtr location = Resolve(key, ResourceType::Scene, &error);
  // Without a location the reason from Resolve stands in for the key, so the failed operation
  // still has a telling name.
  const std::string name = "Scene " + (location ? location->PrimaryKey() : error);
  if (!location) return OperationHandle(Finished(name, nullptr, false, error)).Convert<SceneInstance>();

  std::shared_ptr<HandleToken> source = Provide(location, ResourceType::Scene, 0);
  auto op = std::make_shared<ContentOperation>(name);
  auto token = ContentOperation::Acquire(op);
  // The hook and the continuation hold the operation weakly: a strong pointer in a hook stored on
  // the operation itself would be a cycle that keeps it alive.
  std::weak_ptr<ContentOperation> weak = op;
  op->OnDestroy([source, weak] {
    if (auto self = weak.lock()) {
      // Destroy runs its hooks before it resets the result, so the scene can still be read here. A
      // load that failed or never finished has no scene and only releases its source.
      if (auto scene = std::dynamic_pointer_cast<SceneInstance>(self->result())) DestroyScene(*scene);
    }
    // The source goes last, so the content the tree was built from stays held until the tree's
    // destruction has been requested.
    ContentOperation::Release(source);
  });
  // Releasing the source token empties its operation pointer, hence the null test.
  op->SetProgress([source] { return source->operation ? source->operation->PercentComplete() : 0.0f; });
  // Runs at once when the source is already done, so the handle returned below may be complete.
  // The acquisition is therefore taken before this point.
  source->operation->WhenDone([weak, source, mode, activateOnLoad, name] {
    auto self = weak.lock();
    // This test must precede the use of source->operation: destroying the scene operation releases
    // the source, which leaves that pointer null.
    if (!self || !self->IsAlive()) return;
    const ContentOperation& loaded = *source->operation;
    auto asset = std::dynamic_pointer_cast<ObjectTemplateAsset>(loaded.result());
    // All failures are caught before NewScene, so a failed Single load leaves the active scene as
    // it was.
    if (loaded.status() != OperationStatus::Succeeded || !asset || !Engine::HasCurrent()) {
      self->Complete(nullptr, false, loaded.error().empty() ? name + ": the content is not a scene" : loaded.error());
      return;
    }
    // The new scene must exist before Instantiate and before activeScene() is read, because
    // DestroyScene later compares each root's scene with the one recorded here.
    if (mode == SceneLoadMode::Single) Engine::Current().NewScene();
    GameObject* root = asset->Instantiate(nullptr, activateOnLoad);
    auto scene = std::make_shared<SceneInstance>(Engine::Current().activeScene(), root, mode == SceneLoadMode::Single);
    scene->SetName(asset->name());
    if (activateOnLoad) scene->MarkActivated();
    self->Complete(scene, true);
  });
  return OperationHandle(token).Convert<SceneInstance>();
}

OperationHandle ContentSystem::UnloadSceneAsync(const OperationHandle& sceneHandle, bool autoReleaseHandle) {
  auto scene = sceneHandle.ResultAs<SceneInstance>();
  if (!scene) {
    return OperationHandle(Finished("Unload scene", nullptr, false, "The handle is not a loaded scene"));
  }
  // Done before the release, which may destroy the operation and drop its result. Without
  // autoReleaseHandle the caller's acquisition stays held.
  DestroyScene(*scene);
  if (autoReleaseHandle) sceneHandle.Release();
  return OperationHandle(Finished("Unload scene " + scene->name(), nullptr, true));
}

}  // namespace engine
