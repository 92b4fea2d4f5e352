// Script surface of content: operation handles, content objects, bundles, locations, scene objects.
#include "engine/lua/bindings/content_bindings.h"

#include <cstdint>
#include <unordered_map>

#include "engine/content/asset_bundle.h"
#include "engine/content/resource_location.h"
#include "engine/content/scene_instance.h"
#include "engine/content/text_asset.h"
#include "engine/core/game_object.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"

namespace engine::lua::bindings {

namespace {

// The live views by acquisition (never destroyed: views may outlive static destruction order).
std::unordered_map<const engine::HandleToken*, std::weak_ptr<ScriptOperationHandle>>& Views() {
  // The values are weak, so the map alone does not keep a view, or the handle inside it, alive.
  static auto* views = new std::unordered_map<const engine::HandleToken*, std::weak_ptr<ScriptOperationHandle>>();
  return *views;
}

// Copies the range by length, so zero bytes within the data are kept and do not end the string.
std::string TextOf(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

engine::lua::LuaValue LoadFromBundle(const engine::AssetBundle& bundle, const std::string& key) {
  // A missing key is an ordinary answer and gives an empty value; a key that is present but fails
  // to load throws.
  if (!bundle.Contains(key)) return {};
  engine::Result<std::shared_ptr<engine::ContentObject>> asset = bundle.LoadAsset(key, engine::ResourceType::Any);
  if (!asset) throw std::runtime_error("LoadAsset " + key + ": " + asset.message());
  // Goes through ContentValue, so a bundle's asset reaches scripts in the same form as the Result
  // of an operation handle.
  return ContentValue(*asset);
}

}  // namespace

std::shared_ptr<ScriptOperationHandle> ScriptOperationHandle::Of(const engine::OperationHandle& handle) {
  const engine::HandleToken* token = handle.token().get();
  // A handle without a token has nothing to be shared by, so each call gets a new view that is not
  // entered in the map.
  if (token == nullptr) return std::shared_ptr<ScriptOperationHandle>(new ScriptOperationHandle(handle));
  // For a token seen for the first time this inserts an empty weak_ptr, whose lock fails, and the
  // new view is then stored in the same slot. While somebody still holds a view of the
  // acquisition, the lock succeeds and that same object is returned.
  std::weak_ptr<ScriptOperationHandle>& slot = Views()[token];
  if (auto view = slot.lock()) return view;
  std::shared_ptr<ScriptOperationHandle> view(new ScriptOperationHandle(handle));
  slot = view;
  return view;
}

ScriptOperationHandle::~ScriptOperationHandle() {
  const engine::HandleToken* token = handle_.token().get();
  if (token == nullptr) return;
  auto it = Views().find(token);
  // The weak_ptr to this view has expired by the time its destructor runs. If Of has meanwhile put
  // a new view of the same token in the slot, expired is false and the entry must stay, or the
  // next call to Of would make a second view beside the live one.
  if (it != Views().end() && it->second.expired()) Views().erase(it);
}

std::string ScriptOperationHandle::Status() const {
  switch (handle_.Status()) {
    case engine::OperationStatus::Succeeded:
      return "Succeeded";
    case engine::OperationStatus::Failed:
      return "Failed";
    // Each status other than the two end states reads as "None".
    default:
      return "None";
  }
}

engine::lua::LuaValue ContentValue(const std::shared_ptr<engine::ContentObject>& object) {
  // No object becomes an empty value, which scripts see as nil.
  if (!object) return {};
  // The wrapper types are tested before the general case because they are content objects too:
  // without these tests a script would get the wrapper rather than the game object, number or
  // boolean inside it.
  if (auto* instance = dynamic_cast<const engine::InstantiatedObject*>(object.get())) {
    return engine::lua::LuaValue(instance->object());
  }
  if (auto* size = dynamic_cast<const engine::ValueResult<std::int64_t>*>(object.get())) return size->value();
  if (auto* flag = dynamic_cast<const engine::ValueResult<bool>*>(object.get())) return flag->value();
  // Anything else, such as a text asset or a scene instance, is passed on as the shared object.
  return engine::lua::LuaValue(object);
}

void RegisterContentTypes(engine::lua::Registry& registry) {
  // The handle class stands for the whole set: once it is registered, a repeated call returns here
  // and registers nothing twice.
  if (registry.Find(typeid(ScriptOperationHandle)) != nullptr) return;
  using Handle = ScriptOperationHandle;
  registry.Class<Handle>("engine.OperationHandle")
      .Method("IsValid", [](const Handle& h) { return h.handle().IsValid(); })
      .Doc("true while this acquisition is not released and its operation exists")
      .Getter("IsDone", [](const Handle& h) { return h.handle().IsDone(); })
      .Doc("true once the operation ended (succeeded or failed), and for a released or empty handle")
      .Getter("Status", &Handle::Status)
      .Doc("\"None\" while running (and for an invalid handle), then \"Succeeded\" or \"Failed\"")
      .Getter("Result", [](const Handle& h) { return ContentValue(h.handle().Result()); })
      .Doc("the content object, new engine.GameObject, number or boolean; nil while running, failed or released")
      .Getter("PercentComplete", [](const Handle& h) { return h.handle().PercentComplete(); })
      .Doc("progress from 0 to 1; 1 once done")
      .Getter("Error", [](const Handle& h) -> std::optional<std::string> {
        std::string error = h.handle().Error();
        // An empty text means there is no error, and nullopt lets a script test for that with a
        // plain nil check.
        if (error.empty()) return std::nullopt;
        return error;
      })
      .Doc("why the operation failed; nil when it did not")
      .Getter("DebugName", [](const Handle& h) { return h.handle().DebugName(); })
      .Doc("what the operation is about, for logs (a key, \"Instantiate x\")")
      .Method("OnCompleted",
              [](const Handle& h, std::function<void(const engine::OperationHandle&)> fn) {
                // An empty function is not registered, since calling it on completion would throw
                // std::bad_function_call.
                if (fn) h.handle().OnCompleted(std::move(fn));
              })
      .Doc("fn(handle) in a later frame (the next when already done); skipped when the handle was released by then")
      .Method("Release", [](const Handle& h) { return h.handle().Release(); })
      .Doc("releases the acquisition for every copy of the handle; false when it already was");

  // TextAsset and SceneInstance link to this class as their base, which is how name can be read on
  // them without being listed again.
  registry.Class<engine::ContentObject>("engine.ContentObject")
      .Getter("name", &engine::ContentObject::name)
      .Doc("the key or file name the content was loaded from (\"\" for made-up values)");
  // bytes needs a lambda because the asset hands out a span of bytes, which TextOf copies into a
  // string; text is bound to the accessor directly.
  registry.Class<engine::TextAsset>("engine.TextAsset")
      .Base<engine::ContentObject>()
      .Getter("text", &engine::TextAsset::text)
      .Doc("the bytes as UTF-8 text, a leading byte-order mark dropped")
      .Getter("bytes", [](const engine::TextAsset& t) { return TextOf(t.bytes()); })
      .Doc("the raw bytes of the file as a Lua string");
  registry.Class<engine::SceneInstance>("engine.SceneInstance")
      .Base<engine::ContentObject>()
      .Getter("scene", &engine::SceneInstance::scene)
      .Doc("the id of the scene the loaded objects belong to")
      .Getter("root", &engine::SceneInstance::root)
      .Doc("the root object the scene's template made; nil once destroyed")
      .Getter("activated", &engine::SceneInstance::activated)
      .Doc("true once the scene's root was activated")
      .Method("Activate", &engine::SceneInstance::Activate)
      .Doc("activates the scene's root object, once; later calls do nothing");
  registry.Class<engine::ResourceLocation>("engine.ResourceLocation")
      .Getter("InternalId", &engine::ResourceLocation::InternalId)
      .Doc("where the content is: a key inside a bundle, a file path or a URL; may hold {name} placeholders")
      .Getter("ProviderId", &engine::ResourceLocation::ProviderId)
      .Doc("the id of the provider that reads the content")
      .Getter("PrimaryKey", &engine::ResourceLocation::PrimaryKey)
      .Doc("the key the location was found by");
  // LoadFromBundle is a free function bound as a method: its first parameter is the bundle the
  // script calls it on, its second the key.
  registry.Class<engine::AssetBundle>("engine.AssetBundle")
      .Getter("name", &engine::AssetBundle::name)
      .Doc("the bundle's name (a downloaded bundle: the last part of its URL)")
      .Method("GetAllAssetNames", &engine::AssetBundle::GetAllAssetNames)
      .Doc("the asset keys the bundle holds, in archive order, folders left out")
      .Method("Contains", &engine::AssetBundle::Contains)
      .Doc("true when the bundle holds an asset with the key")
      .Method("LoadAsset", &LoadFromBundle)
      .Doc("the asset at the key, decoded by its kind; nil when the bundle lacks it; "
           "an error when it cannot be decoded");
  // ContentValue can hand a script a game object, so the class must exist even when nobody else
  // registered it. This minimal form has only a name and is added only if no GameObject class was
  // registered before this call.
  if (registry.Find(typeid(engine::GameObject)) == nullptr) {
    registry.Class<engine::GameObject>("engine.GameObject")
        .Getter("name", &engine::GameObject::name)
        .Doc("the object's name");
  }
}

}  // namespace engine::lua::bindings
