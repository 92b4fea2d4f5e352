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
  // Null when the lookup found nothing; scripts then receive nil. The pointer does not own the
  // component, so this wrapper is meant to be pushed right away and not stored.
  engine::Component* component;
};

// The scene object an object stands for: itself, or the one a component is on.
engine::GameObject* SceneObjectOf(engine::Object& object) {
  // The static type is only Object, so the real one is found at run time. dynamic_cast on a
  // pointer gives null on a mismatch instead of throwing, which lets the tests follow one another.
  if (auto* go = dynamic_cast<engine::GameObject*>(&object)) return go;
  if (auto* component = dynamic_cast<engine::Component*>(&object)) return component->gameObject();
  // An Object that is neither a scene object nor a component has no scene object. NameOf and
  // SetNameOf both have to allow for this null.
  return nullptr;
}

// Reads the name through SceneObjectOf, so a component reports the name of the object it is on.
// The text is returned by value and stays valid if the object is renamed or destroyed later.
std::string NameOf(engine::Object& object) {
  engine::GameObject* go = SceneObjectOf(object);
  return go ? go->name() : std::string();
}

// Renaming through a component renames its whole object, and so changes what every other component
// on it reports. Without a scene object the assignment does nothing.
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
  // Leaves exactly one value on the Lua stack, either the component or nil. The bindings'
  // GetComponent functions return FoundComponent instead of a plain Component pointer so that
  // their results pass through here.
  static void Push(lua_State* L, const bindings::FoundComponent& found) {
    // The order decides the result, because dynamic_cast also succeeds for a base class.
    // RectTransform must come before Transform, and Component must stay last: it matches
    // everything that is not null and would hide whatever followed it. A type added here belongs
    // before its own bases.
    PushAsFirst<RectTransform, Transform, Canvas, CanvasScaler, Button, Slider, Toggle, Dropdown, InputField,
                Selectable, Text, Image, Component>(L, found.component);
  }
  // The name is that of the general Component class, as the real type is known only when a value
  // is pushed. The question mark is added because the value can be nil.
  static std::string Name(const Registry& registry) { return Stack<Component*>::Name(registry) + "?"; }

 private:
  // Tries the types from left to right. For a plain Transform the RectTransform try fails, the
  // Transform try pushes it, and the remaining types are not looked at.
  template <typename... T>
  static void PushAsFirst(lua_State* L, Component* component) {
    // The fold over || stops at the first try that returns true. That is what keeps it to one
    // pushed value, since a RectTransform would match Transform and Component as well. A null
    // component fails every try and ends as nil.
    if (!(TryPush<T>(L, component) || ...)) lua_pushnil(L);
  }
  // Returns true only if it has pushed a value. PushAsFirst relies on that to know when to stop
  // and when nil is still needed.
  template <typename T>
  static bool TryPush(lua_State* L, Component* component) {
    auto* typed = dynamic_cast<T*>(component);
    // Returns before the Lua stack is touched, so the next type starts from the same stack.
    if (typed == nullptr) return false;
    Stack<T*>::Push(L, typed);
    return true;
  }
};

}  // namespace engine::lua

namespace engine::lua::bindings {

// Registers the classes from the base down: Object, then GameObject and Component, then Transform,
// then RectTransform. Each Base<> therefore names a class that has been registered above it.
void RegisterEngineObjectsApi(engine::lua::Registry& registry) {
  using engine::Component;
  using engine::GameObject;
  using engine::Object;
  using engine::RectTransform;
  using engine::Transform;

  // The name accessors are free functions taking any Object, because a value of this class may be
  // a scene object or a component, and each finds its name in a different way.
  registry.Class<Object>("engine.Object")
      .Property("name", &NameOf, &SetNameOf)
      .Doc("the name of the object, or of the object a component is on; set renames that object")
      .Static("Destroy", [](Object* object) {
        // Destroying nil does nothing, and the engine is not even asked for in that case. A script
        // can thus pass on a lookup result without testing it first.
        if (object != nullptr) ScriptEngine().Destroy(object);
      })
      .Doc("destroys an object with its children, or one component: dead at once, hooks at frame end; "
           "a Transform: an error line");

  // A scene object is its own name holder, so name is bound here straight to its methods and needs
  // no SceneObjectOf. Both component lookups wrap their result in FoundComponent, so a script gets
  // a Button as a Button and not as a bare Component.
  registry.Class<GameObject>("engine.GameObject")
      .Base<Object>()
      .Property("name", &GameObject::name, &GameObject::SetName)  // errors name the class
      .Doc("the object's name")
      .Property("tag", &GameObject::tag, &GameObject::SetTag)
      .Doc("the object's tag (\"Untagged\" at start)")
      .Property("layer", &GameObject::layer, &GameObject::SetLayer)
      .Doc("the layer number (0 at start)")
      .Getter("activeSelf", &GameObject::activeSelf)
      .Doc("the object's own active flag")
      .Getter("activeInHierarchy", &GameObject::activeInHierarchy)
      .Doc("active itself and every parent is; false once destroyed")
      .Method("SetActive", &GameObject::SetActive)
      .Doc("sets the object's own active flag; when the hierarchy state changes, "
           "the subtree's enable or disable hooks run at once")
      .Getter("transform", &GameObject::transform)
      .Doc("the object's transform (an engine.RectTransform on interface objects)")
      .Method("CompareTag", &GameObject::CompareTag)
      .Doc("true when the object's tag is exactly the text")
      .Method("GetComponent",
              [](const GameObject& go, const std::string& type) { return FoundComponent{go.GetComponent(type)}; })
      .Doc("the first live component of that full or short type name; nil when none")
      .Method("GetComponentInChildren",
              [](const GameObject& go, const std::string& type, bool includeInactive) {
                // includeInactive is a plain bool and not an optional one, so this binding
                // supplies no default for it, unlike the optional arguments elsewhere in this API.
                return FoundComponent{go.GetComponentInChildren(type, includeInactive)};
              })
      .Doc("depth first from this object, inactive objects only with includeInactive; nil when none")
      .Static("Find", [](const std::string& name) {
        // The returned engine is not used. The call stands here for its own effect and has to come
        // before the search, which is a static function and is given no engine.
        ScriptEngine();
        return GameObject::Find(name);
      })
      .Doc("the first active object with this name (scene roots in order, depth first); nil when none");

  // "enabled" and "isActiveAndEnabled" can differ: a component switched on while its object is
  // inactive gives true for the first and false for the second. Only the first can be assigned.
  registry.Class<Component>("engine.Component")
      .Base<Object>()
      .Getter("gameObject", &Component::gameObject)
      .Doc("the scene object the component is on")
      .Getter("transform", &Component::transform)
      .Doc("the transform of the component's object")
      .Property("enabled", &Component::enabled, &Component::SetEnabled)
      .Doc("the component's own switch; a change runs its enable or disable hook inside the assignment")
      .Getter("isActiveAndEnabled", &Component::isActiveAndEnabled)
      .Doc("enabled, not destroyed and on an object active in the hierarchy")
      .Method("GetComponent", [](const Component& c, const std::string& type) {
        // Hands the search to the object, so calling this on a component or on its gameObject
        // gives the same answer. The component it is called on takes part in the search and may be
        // the one returned.
        return FoundComponent{c.gameObject()->GetComponent(type)};
      })
      .Doc("the first live component of that full or short type name on the same object; nil when none");

  // A property setter receives one value only, so assigning parent fixes the second argument of
  // SetParent to true. Scripts that want to keep the local placement instead have to call the
  // SetParent method with false.
  registry.Class<Transform>("engine.Transform")
      .Base<Component>()
      .Property("parent", &Transform::parent, [](Transform& t, Transform* parent) { t.SetParent(parent, true); })
      .Doc("the parent transform, nil at a scene root; set keeps the world placement (a cycle is ignored)")
      .Method("SetParent",
              [](Transform& t, Transform* parent, std::optional<bool> worldPositionStays) {
                // The optional tells a left-out argument from an explicit false: left out means
                // true. Take a root transform at (12, 0, 0) moved under an unrotated, unscaled
                // parent at (10, 0, 0). With true it stays in place and its localPosition becomes
                // (2, 0, 0); with false it keeps localPosition (12, 0, 0) and ends up at (22, 0,
                // 0) in the world.
                t.SetParent(parent, worldPositionStays.value_or(true));
              })
      .Doc("re-parents as the last child (nil: a scene root), keeping the world placement unless false; "
           "a cycle is ignored")
      .Getter("root", &Transform::root)
      .Doc("the topmost transform above this one (itself at a scene root)")
      .Getter("childCount", &Transform::childCount)
      .Doc("the number of children")
      .Method("GetChild", &Transform::GetChild)
      .Doc("the child at the index, counted from 0; nil out of range")
      .Method("Find", &Transform::Find)
      .Doc("a live direct child by name, or a path of child names \"a/b/c\" from here; nil when none")
      .Method("IsChildOf", &Transform::IsChildOf)
      .Doc("true when the transform is this one or one of its ancestors")
      .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
      .Doc("the position among the parent's children (or among the scene roots), from 0")
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
      .Doc("moves the transform to the position among its siblings, clamped to the valid range")
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .Doc("moves the transform to the front of its siblings")
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
      .Doc("moves the transform to the end of its siblings")
      .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Doc("the position relative to the parent (engine.Vector3)")
      .Property("position", &Transform::position, &Transform::SetPosition)
      .Doc("the position in world space (engine.Vector3)")
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
      .Doc("the scale relative to the parent (engine.Vector3)")
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
      .Doc("the rotation relative to the parent in degrees, applied z, then x, then y (engine.Vector3)")
      .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
      .Doc("the world rotation in degrees, applied z, then x, then y (engine.Vector3)")
      .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
      .Doc("the rotation relative to the parent (engine.Quaternion; normalised on set)")
      .Property("rotation", &Transform::rotation, &Transform::SetRotation)
      .Doc("the rotation in world space (engine.Quaternion)")
      .Getter("lossyScale", &Transform::lossyScale)
      .Doc("the world scale as the product of the local scales (inexact under rotated non-uniform scale)")
      .Getter("forward", &Transform::forward)
      .Doc("the world direction of the transform's +z")
      .Getter("up", &Transform::up)
      .Doc("the world direction of the transform's +y")
      .Getter("right", &Transform::right)
      .Doc("the world direction of the transform's +x")
      .Method("TransformPoint", &Transform::TransformPoint)
      .Doc("a local point in world space")
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
      .Doc("a world point in this transform's local space");

  // Anchors and sizeDelta work together. In a parent 200 wide, anchors from 0.25 to 0.75 with a
  // sizeDelta of 20 give 200 × 0.5 + 20 = 120. When both anchors are equal the parent's share is 0
  // and sizeDelta is the size itself. As rect is relative to the pivot, that width of 120 with
  // pivot 0.5 runs from -60 to 60.
  registry.Class<RectTransform>("engine.RectTransform")
      .Base<Transform>()
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
      .Doc("the pivot's offset from the anchors' reference point (engine.Vector2)")
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
      .Doc("size minus the anchored area: size = parent size × (anchorMax − anchorMin) + sizeDelta (engine.Vector2)")
      .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Doc("the lower left anchor as a fraction of the parent's rectangle (engine.Vector2)")
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Doc("the upper right anchor as a fraction of the parent's rectangle (engine.Vector2)")
      .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Doc("the point the rectangle is placed and turned around, as a fraction of its own size (engine.Vector2)")
      .Getter("rect", &RectTransform::rect)
      .Doc("the rectangle in local units relative to the pivot; without a rectangle parent it takes its canvas's size");
}

}  // namespace engine::lua::bindings
