// Script surface of scene objects: engine.Object, GameObject, Component, Transform, RectTransform.
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "engine/lua/bindings/engine_bindings.h"

namespace engine::lua::bindings {

namespace {

// A component found by type name, pushed as its script class (see Stack<FoundComponent>).
struct FoundComponent {
  engine::Component* component;
};

// The scene object an object stands for: itself, or the one a component is on.
engine::GameObject* SceneObjectOf(engine::Object& object) {
  if (auto* go = dynamic_cast<engine::GameObject*>(&object)) return go;
  if (auto* component = dynamic_cast<engine::Component*>(&object)) return component->gameObject();
  return nullptr;
}

std::string NameOf(engine::Object& object) {
  engine::GameObject* go = SceneObjectOf(object);
  return go ? go->name() : std::string();
}

void SetNameOf(engine::Object& object, std::string name) {
  if (engine::GameObject* go = SceneObjectOf(object)) go->SetName(std::move(name));
}

}  // namespace

}  // namespace engine::lua::bindings

namespace engine::lua {

// A component of a type that has a script class of its own crosses as that class (the bridge takes
// the most derived registered class); one of a type without (a framework component derived from an
// engine widget) as the nearest engine class above it, most derived first.
template <>
struct Stack<bindings::FoundComponent> {
  static void Push(lua_State* L, const bindings::FoundComponent& found) {
    PushAsFirst<RectTransform, Transform, Canvas, CanvasScaler, Button, Slider, Toggle, Dropdown, InputField,
                Selectable, Text, Image, Component>(L, found.component);
  }
  static std::string Name(const Registry& registry) { return Stack<Component*>::Name(registry) + "?"; }

 private:
  template <typename... T>
  static void PushAsFirst(lua_State* L, Component* component) {
    if (!(TryPush<T>(L, component) || ...)) lua_pushnil(L);
  }
  template <typename T>
  static bool TryPush(lua_State* L, Component* component) {
    auto* typed = dynamic_cast<T*>(component);
    if (typed == nullptr) return false;
    Stack<T*>::Push(L, typed);
    return true;
  }
};

}  // namespace engine::lua

namespace engine::lua::bindings {

void RegisterEngineObjectsApi(engine::lua::Registry& registry) {
  using engine::Component;
  using engine::GameObject;
  using engine::Object;
  using engine::RectTransform;
  using engine::Transform;

  registry.Class<Object>("engine.Object")
      .Property("name", &NameOf, &SetNameOf)
      .Static("Destroy", [](Object* object) {
        if (object != nullptr) ScriptEngine().Destroy(object);
      });

  registry.Class<GameObject>("engine.GameObject")
      .Base<Object>()
      .Property("name", &GameObject::name, &GameObject::SetName)  // errors name the class
      .Property("tag", &GameObject::tag, &GameObject::SetTag)
      .Property("layer", &GameObject::layer, &GameObject::SetLayer)
      .Getter("activeSelf", &GameObject::activeSelf)
      .Getter("activeInHierarchy", &GameObject::activeInHierarchy)
      .Method("SetActive", &GameObject::SetActive)
      .Getter("transform", &GameObject::transform)
      .Method("CompareTag", &GameObject::CompareTag)
      .Method("GetComponent",
              [](const GameObject& go, const std::string& type) { return FoundComponent{go.GetComponent(type)}; })
      .Method("GetComponentInChildren",
              [](const GameObject& go, const std::string& type, bool includeInactive) {
                return FoundComponent{go.GetComponentInChildren(type, includeInactive)};
              })
      .Static("Find", [](const std::string& name) {
        ScriptEngine();
        return GameObject::Find(name);
      });

  registry.Class<Component>("engine.Component")
      .Base<Object>()
      .Getter("gameObject", &Component::gameObject)
      .Getter("transform", &Component::transform)
      .Property("enabled", &Component::enabled, &Component::SetEnabled)
      .Getter("isActiveAndEnabled", &Component::isActiveAndEnabled)
      .Method("GetComponent", [](const Component& c, const std::string& type) {
        return FoundComponent{c.gameObject()->GetComponent(type)};
      });

  registry.Class<Transform>("engine.Transform")
      .Base<Component>()
      .Property("parent", &Transform::parent, [](Transform& t, Transform* parent) { t.SetParent(parent, true); })
      .Method("SetParent",
              [](Transform& t, Transform* parent, std::optional<bool> worldPositionStays) {
                t.SetParent(parent, worldPositionStays.value_or(true));
              })
      .Getter("root", &Transform::root)
      .Getter("childCount", &Transform::childCount)
      .Method("GetChild", &Transform::GetChild)
      .Method("Find", &Transform::Find)
      .Method("IsChildOf", &Transform::IsChildOf)
      .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
      .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Property("position", &Transform::position, &Transform::SetPosition)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
      .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
      .Property("rotation", &Transform::rotation, &Transform::SetRotation)
      .Getter("lossyScale", &Transform::lossyScale)
      .Getter("forward", &Transform::forward)
      .Getter("up", &Transform::up)
      .Getter("right", &Transform::right)
      .Method("TransformPoint", &Transform::TransformPoint)
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint);

  registry.Class<RectTransform>("engine.RectTransform")
      .Base<Transform>()
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
      .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Getter("rect", &RectTransform::rect);
}

}  // namespace engine::lua::bindings
