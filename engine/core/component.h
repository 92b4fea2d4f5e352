// Components: behaviour attached to a scene object, called by the frame loop at fixed times.
//
// Hook order for one component: Awake when it is added to an object that is active in the hierarchy
// (or when the object first becomes so); OnEnable whenever it becomes enabled and active; Start
// before its first Update, in the first frame after it was enabled (step 4); from then on
// FixedUpdate (so never before Start) / Update /
// LateUpdate each frame. OnDisable when it stops being enabled and active; OnDestroy at the end of
// the frame in which it was destroyed. At application quit: OnApplicationQuit on every component,
// then OnDisable, then OnDestroy.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace engine {

class GameObject;
class Transform;
class FieldReader;

// Declares a component's type name: the full name ("Common.Utils.CoroutineController") by which
// templates, type-name lookups and messages find it. Lookups accept the full or the last segment.
#define ENGINE_COMPONENT(FullName)                                                                   \
 public:                                                                                             \
  static constexpr const char* kTypeName = FullName;                                                 \
  const char* TypeName() const override { return kTypeName; }                                        \
  unsigned FrameHooks() const override {                                                             \
    using Self = std::remove_cvref_t<decltype(*this)>;                                               \
    /* a subclass that declares no type of its own may override what Self does not: visit it all */ \
    if (typeid(*this) != typeid(Self)) return ::engine::kAllFrameHooks;                              \
    return ::engine::FrameHooksOf<decltype(&Self::Update), decltype(&Self::LateUpdate),             \
                                  decltype(&Self::FixedUpdate)>();                                   \
  }                                                                                                  \
                                                                                                     \
 private:

// The per-frame hooks a component type overrides. The frame loop visits a component only in the
// steps it has a hook for, so a scene of a thousand colliders pays for no empty Update calls.
enum FrameHook : unsigned { kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4, kAllFrameHooks = 7 };

class Component;

// From the types of &T::Update, &T::LateUpdate and &T::FixedUpdate: a hook still Component's own
// is one T does not override.
template <typename UpdateFn, typename LateUpdateFn, typename FixedUpdateFn>
constexpr unsigned FrameHooksOf() {
  using Inherited = void (Component::*)();
  return (std::is_same_v<UpdateFn, Inherited> ? 0u : kUpdateHook) |
         (std::is_same_v<LateUpdateFn, Inherited> ? 0u : kLateUpdateHook) |
         (std::is_same_v<FixedUpdateFn, Inherited> ? 0u : kFixedUpdateHook);
}

class Component : public Object {
 public:
  static constexpr const char* kTypeName = "Component";
  virtual const char* TypeName() const { return kTypeName; }
  // The FrameHook bits of this component's type (all of them for a type that declares none).
  virtual unsigned FrameHooks() const { return kAllFrameHooks; }
  // True when name is this component's full type name or its last dotted segment.
  bool IsTypeNamed(const std::string& name) const;

  GameObject* gameObject() const { return game_object_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Starts a frame-stepped task owned by this component; its first step runs inside this call.
  TaskHandle StartTask(Task task);
  void StopAllTasks();

  // Message delivery by method name (see engine/core/messages.h).
  using MessageHandler = std::function<void(const std::string&)>;
  void RegisterMessage(const std::string& method, MessageHandler handler);
  bool ReceiveMessage(const std::string& method, const std::string& argument);

  // Reads serialized fields of an object template; unknown fields are ignored.
  virtual void ReadFields(const FieldReader& fields);

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* game_object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enable_notified_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool destroy_delivered_ = false;
  std::map<std::string, MessageHandler> messages_;

  // Brings the OnEnable/OnDisable state in line with enabled && active in hierarchy.
  void SyncEnabledState();
  void RunAwake();
};

}  // namespace engine
