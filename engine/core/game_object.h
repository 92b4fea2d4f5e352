// Scene objects: a name, a tag, a layer, an active flag, a transform and a list of components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Transform;

class GameObject : public Object {
 public:
  // Creates an object at the root of the active scene. With rect true its transform is a
  // RectTransform (interface elements).
  static GameObject* Create(const std::string& name = "GameObject", bool rect = false);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform* transform() const { return transform_; }

  // Adds a component of type T; its Awake (and OnEnable) run inside this call when the object is
  // active in the hierarchy.
  template <typename T>
  T* AddComponent() {
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Adds an already made component (the component registry uses this).
  Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (!c->IsAlive()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (!c->IsAlive()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // The first live component whose type has this full or short name.
  Component* GetComponent(const std::string& type_name) const;
  std::vector<Component*> GetAllComponents() const;

  // Depth first, this object first; inactive objects are skipped unless include_inactive.
  template <typename T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    T* found = nullptr;
    VisitSubtree(include_inactive, [&found](const GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    VisitSubtree(include_inactive, [&out](const GameObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  Component* GetComponentInChildren(const std::string& type_name, bool include_inactive = false) const;

  // The first active object with this name, in scene order (roots in order, then depth first).
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  // Keeps the object's hierarchy (from its root) alive across scene changes.
  void DontDestroyOnLoad();
  int scene() const;

  ~GameObject() override;

 private:
  friend class Engine;
  friend class Transform;
  GameObject(std::string name, bool rect);

  Component* Attach(std::unique_ptr<Component> component);
  // Calls visit(object) depth first; stops when visit returns false. Returns false if stopped.
  template <typename F>
  bool VisitSubtree(bool include_inactive, F&& visit) const;
  void OnHierarchyActiveChanged();
  // Marks this object, its children and all their components dead; collects the components.
  void MarkDeadRecursive(std::vector<Component*>& dead);

 public:
  // VisitSubtree over active objects, for scene-wide searches.
  bool VisitSubtreePublic(const std::function<bool(const GameObject&)>& visit) const;

 private:

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  int scene_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/transform.h"

namespace engine {

template <typename F>
bool GameObject::VisitSubtree(bool include_inactive, F&& visit) const {
  if (!IsAlive()) return true;
  if (!include_inactive && !activeInHierarchy()) return true;
  if (!visit(*this)) return false;
  for (int i = 0; i < transform_->childCount(); ++i) {
    if (!transform_->GetChild(i)->gameObject()->VisitSubtree(include_inactive, visit)) return false;
  }
  return true;
}

}  // namespace engine
