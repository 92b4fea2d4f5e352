// What instantiation and scene loads give: the new object, or the loaded scene.
#pragma once

#include <memory>

#include "engine/content/content_object.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

// The result of an instantiation: the root of the new object tree (empty once it is destroyed).
class InstantiatedObject : public ContentObject {
 public:
  explicit InstantiatedObject(GameObject* object) : object_(object) {}
  GameObject* object() const { return object_.get(); }
  ResourceType resourceType() const override { return ResourceType::ObjectTemplate; }

 private:
  Ref<GameObject> object_;
};

// A loaded scene: the scene id its objects belong to and the root object its template made.
// Loaded with activation deferred, the root stays inactive until Activate.
class SceneInstance : public ContentObject {
 public:
  SceneInstance(int scene, GameObject* root, bool single) : scene_(scene), root_(root), single_(single) {}

  int scene() const { return scene_; }
  GameObject* root() const { return root_.get(); }
  // Loaded in single mode (it replaced the active scene) rather than added to it.
  bool single() const { return single_; }
  bool activated() const { return activated_; }
  // Activates the root (once).
  void Activate() {
    if (activated_) return;
    activated_ = true;
    if (GameObject* root = root_.get()) root->SetActive(true);
  }
  void MarkActivated() { activated_ = true; }
  ResourceType resourceType() const override { return ResourceType::Scene; }

 private:
  int scene_;
  Ref<GameObject> root_;
  bool single_;
  bool activated_ = false;
};

}  // namespace engine
