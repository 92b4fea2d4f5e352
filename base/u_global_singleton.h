// UGlobalSingleton<T>: a component singleton living on the global object "UGlobalGameObject",
// which survives scene changes.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace Common::Template {

// T derives from UGlobalSingleton<T>, declares its type with ENGINE_COMPONENT and overrides Init()
// for its set-up. Instance() adds T to the global object on first use and again after the
// component was destroyed; adding it runs the creation hook, which calls Init() before the
// component is stored (so Init must not read its own Instance()). At application quit the stored
// instance is cleared; the component itself is not destroyed. A T that overrides Awake or
// OnApplicationQuit calls the base version.
template <typename T>
class UGlobalSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* live = _Instance.get()) return live;
    T* created = GlobalGameObject()->template AddComponent<T>();
    _Instance = created;
    return created;
  }
  // Whether the instance lives, without making it.
  static bool HasInstance() { return _Instance.get() != nullptr; }

  // Looks up the active object "UGlobalGameObject" on every read and makes it when there is none.
  static engine::GameObject* GlobalGameObject() {
    _GlobalGameObject = engine::GameObject::Find(kGlobalName);
    if (!_GlobalGameObject) {
      engine::GameObject* created = engine::GameObject::Create(kGlobalName);
      _GlobalGameObject = created;
      _GlobalTransform = created->transform();
      created->DontDestroyOnLoad();
    }
    return _GlobalGameObject.get();
  }

  static engine::Transform* GlobalTransform() {
    if (!_GlobalTransform) _GlobalTransform = GlobalGameObject()->transform();
    return _GlobalTransform.get();
  }

  virtual void Init() {}

  static constexpr const char* kGlobalName = "UGlobalGameObject";

 protected:
  void Awake() override { Init(); }
  void OnApplicationQuit() override { _Instance.reset(); }

  static inline engine::Ref<T> _Instance;
  static inline engine::Ref<engine::GameObject> _GlobalGameObject;
  static inline engine::Ref<engine::Transform> _GlobalTransform;
};

}  // namespace Common::Template
