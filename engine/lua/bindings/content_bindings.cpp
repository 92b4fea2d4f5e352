// Script surface of content: operation handles, content objects, bundles, locations, scene objects.
#include "engine/lua/bindings/content_bindings.h"

#include <cstdint>
#include <unordered_map>

#include "engine/content/asset_bundle.h"
#include "engine/content/resource_location.h"
#include "engine/content/scene_instance.h"
#include "engine/content/text_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"

namespace engine::lua::bindings {

namespace {

// The live views by acquisition (never destroyed: views may outlive static destruction order).
std::unordered_map<const engine::HandleToken*, std::weak_ptr<ScriptOperationHandle>>& Views() {
  static auto* views = new std::unordered_map<const engine::HandleToken*, std::weak_ptr<ScriptOperationHandle>>();
  return *views;
}

std::string TextOf(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

engine::lua::LuaValue LoadFromBundle(const engine::AssetBundle& bundle, const std::string& key) {
  if (!bundle.Contains(key)) return {};
  std::string error;
  auto asset = bundle.LoadAsset(key, engine::ResourceType::Any, &error);
  if (!asset) throw std::runtime_error("LoadAsset " + key + ": " + error);
  return ContentValue(asset);
}

}  // namespace

std::shared_ptr<ScriptOperationHandle> ScriptOperationHandle::Of(const engine::OperationHandle& handle) {
  const engine::HandleToken* token = handle.token().get();
  if (token == nullptr) return std::shared_ptr<ScriptOperationHandle>(new ScriptOperationHandle(handle));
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
  if (it != Views().end() && it->second.expired()) Views().erase(it);
}

std::string ScriptOperationHandle::Status() const {
  switch (handle_.Status()) {
    case engine::OperationStatus::Succeeded:
      return "Succeeded";
    case engine::OperationStatus::Failed:
      return "Failed";
    default:
      return "None";
  }
}

engine::lua::LuaValue ContentValue(const std::shared_ptr<engine::ContentObject>& object) {
  if (!object) return {};
  if (auto* instance = dynamic_cast<const engine::InstantiatedObject*>(object.get())) {
    return engine::lua::LuaValue(instance->object());
  }
  if (auto* size = dynamic_cast<const engine::ValueResult<std::int64_t>*>(object.get())) return size->value();
  if (auto* flag = dynamic_cast<const engine::ValueResult<bool>*>(object.get())) return flag->value();
  return engine::lua::LuaValue(object);
}

void LogCallbackError(const char* where, const engine::lua::LuaError& error) {
  engine::Log::Write(engine::LogKind::Exception, std::string(where) + " callback: " + error.message(),
                     error.traceback());
}

void RegisterContentTypes(engine::lua::Registry& registry) {
  if (registry.Find(typeid(ScriptOperationHandle)) != nullptr) return;
  using Handle = ScriptOperationHandle;
  registry.Class<Handle>("engine.OperationHandle")
      .Method("IsValid", [](const Handle& h) { return h.handle().IsValid(); })
      .Getter("IsDone", [](const Handle& h) { return h.handle().IsDone(); })
      .Getter("Status", &Handle::Status)
      .Getter("Result", [](const Handle& h) { return ContentValue(h.handle().Result()); })
      .Getter("PercentComplete", [](const Handle& h) { return h.handle().PercentComplete(); })
      .Getter("Error", [](const Handle& h) -> std::optional<std::string> {
        std::string error = h.handle().Error();
        if (error.empty()) return std::nullopt;
        return error;
      })
      .Getter("DebugName", [](const Handle& h) { return h.handle().DebugName(); })
      .Method("OnCompleted",
              [](const Handle& h, engine::lua::LuaFunction fn) {
                if (!fn) return;
                h.handle().OnCompleted([fn = std::move(fn)](const engine::OperationHandle& done) {
                  CallScript("engine.OperationHandle.OnCompleted", fn, Handle::Of(done));
                });
              })
      .Method("Release", [](const Handle& h) { return h.handle().Release(); });

  registry.Class<engine::ContentObject>("engine.ContentObject").Getter("name", &engine::ContentObject::name);
  registry.Class<engine::TextAsset>("engine.TextAsset")
      .Base<engine::ContentObject>()
      .Getter("text", &engine::TextAsset::text)
      .Getter("bytes", [](const engine::TextAsset& t) { return TextOf(t.bytes()); });
  registry.Class<engine::SceneInstance>("engine.SceneInstance")
      .Base<engine::ContentObject>()
      .Getter("scene", &engine::SceneInstance::scene)
      .Getter("root", &engine::SceneInstance::root)
      .Getter("activated", &engine::SceneInstance::activated)
      .Method("Activate", &engine::SceneInstance::Activate);
  registry.Class<engine::ResourceLocation>("engine.ResourceLocation")
      .Getter("InternalId", &engine::ResourceLocation::InternalId)
      .Getter("ProviderId", &engine::ResourceLocation::ProviderId)
      .Getter("PrimaryKey", &engine::ResourceLocation::PrimaryKey);
  registry.Class<engine::AssetBundle>("engine.AssetBundle")
      .Getter("name", &engine::AssetBundle::name)
      .Method("GetAllAssetNames", &engine::AssetBundle::GetAllAssetNames)
      .Method("Contains", &engine::AssetBundle::Contains)
      .Method("LoadAsset", &LoadFromBundle);
  if (registry.Find(typeid(engine::GameObject)) == nullptr) {
    registry.Class<engine::GameObject>("engine.GameObject").Getter("name", &engine::GameObject::name);
  }
}

}  // namespace engine::lua::bindings
