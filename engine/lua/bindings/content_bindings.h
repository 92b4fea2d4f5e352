// Content as scripts see it: operation handles, content objects, instantiated scene objects, and
// calling script callbacks from host code. Shared by the resource and network registrations.
//
// Script classes (RegisterContentTypes):
//   engine.OperationHandle   h:IsValid(), h.IsDone, h.Status ("None", "Succeeded", "Failed"),
//                            h.Result, h.PercentComplete, h.Error (nil without one), h.DebugName,
//                            h:OnCompleted(fn) (fn(h) in a later frame), h:Release(); a handle the
//                            collector takes unreleased is released in the next frame's step 2
//   engine.ContentObject     o.name; the base of every content object
//   engine.TextAsset         t.text (UTF-8, byte-order mark dropped), t.bytes (the raw bytes)
//   engine.SceneInstance     s.scene, s.root, s.activated, s:Activate()
//   engine.ResourceLocation  l.InternalId, l.ProviderId, l.PrimaryKey
//   engine.AssetBundle       b.name, b:GetAllAssetNames(), b:Contains(key), b:LoadAsset(key)
//   engine.GameObject        g.name, when the engine's own classes (engine_bindings.h) are not declared
// Content objects, bundles, locations and handles cross as shared objects (engine/lua/shared_object.h):
// what a script holds stays valid while it holds it, even after its owner was unloaded.
#pragma once

#include <memory>
#include <string>

#include "engine/content/content_object.h"
#include "engine/content/content_system.h"
#include "engine/content/operation_handle.h"
#include "engine/content/resource_location.h"
#include "engine/lua/error.h"
#include "engine/lua/function.h"
#include "engine/lua/script_callback.h"
#include "engine/lua/shared_object.h"
#include "engine/lua/value.h"

namespace engine::lua {

class Registry;

// A content key: a key text or an engine.ResourceLocation.
template <>
struct Stack<engine::ContentKey> {
  static void Push(lua_State* L, const engine::ContentKey& key) {
    if (const auto* text = std::get_if<std::string>(&key)) Stack<std::string>::Push(L, *text);
    else Stack<engine::ResourceLocationPtr>::Push(L, std::get<engine::ResourceLocationPtr>(key));
  }
  static engine::ContentKey Get(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING) return Stack<std::string>::Get(L, idx);
    if (lua_type(L, idx) == LUA_TUSERDATA) {
      if (auto location = Stack<engine::ResourceLocationPtr>::Get(L, idx)) return location;
    }
    detail::ThrowMismatch(L, idx, "content key (string or engine.ResourceLocation)");
  }
  static std::string Name(const Registry&) { return "string|engine.ResourceLocation"; }
};

}  // namespace engine::lua

namespace engine::lua::bindings {

// An operation handle held by scripts. Copies of a handle share one acquisition, so this is a view on
// it; while a view lives, the same acquisition gives the same view (and so the same script value:
// handles compare with == and serve as table keys).
class ScriptOperationHandle {
 public:
  static std::shared_ptr<ScriptOperationHandle> Of(const engine::OperationHandle& handle);
  ScriptOperationHandle(const ScriptOperationHandle&) = delete;
  ScriptOperationHandle& operator=(const ScriptOperationHandle&) = delete;
  ~ScriptOperationHandle();

  const engine::OperationHandle& handle() const { return handle_; }
  // "None" (running, or invalid), "Succeeded" or "Failed".
  std::string Status() const;

 private:
  explicit ScriptOperationHandle(engine::OperationHandle handle) : handle_(std::move(handle)) {}
  engine::OperationHandle handle_;
};

// A content object as a script value: nil; the new scene object of an instantiation; the number or
// boolean of a value result; else the object itself (shared).
engine::lua::LuaValue ContentValue(const std::shared_ptr<engine::ContentObject>& object);

// Calling script callbacks from host code (engine/lua/script_callback.h).
using engine::lua::CallScript;
using engine::lua::LogCallbackError;

// Declares the classes above (once per registry; later calls do nothing).
void RegisterContentTypes(engine::lua::Registry& registry);

}  // namespace engine::lua::bindings

namespace engine::lua {

// An operation handle crosses as its script view (engine.OperationHandle); nil reads as an empty handle.
template <>
struct Stack<engine::OperationHandle> {
  using View = std::shared_ptr<bindings::ScriptOperationHandle>;
  static void Push(lua_State* L, const engine::OperationHandle& handle) {
    Stack<View>::Push(L, bindings::ScriptOperationHandle::Of(handle));
  }
  static engine::OperationHandle Get(lua_State* L, int idx) {
    View view = Stack<View>::Get(L, idx);
    return view ? view->handle() : engine::OperationHandle{};
  }
  static std::string Name(const Registry& registry) { return Stack<View>::Name(registry); }
};
// A typed handle is pushed as its plain handle.
template <typename T>
struct Stack<engine::TypedOperationHandle<T>> : Stack<engine::OperationHandle> {};

// A content object handed to a script callback crosses as ContentValue shows it.
template <>
struct CallbackArgument<std::shared_ptr<engine::ContentObject>> {
  static LuaValue Of(const std::shared_ptr<engine::ContentObject>& object) { return bindings::ContentValue(object); }
};

}  // namespace engine::lua
