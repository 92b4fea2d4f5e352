// Script surface of the boot subsystem: Game.GameDefine and LocalizationManager.
#include "boot/game_define.h"
#include "boot/localization_manager.h"
#include "engine/core/game_object.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/function.h"
#include "engine/lua/registry.h"
#include "script/host_api.h"

namespace Common::Utils {

namespace {
// Puts the boot layer's configuration and localization within reach of scripts. The getters are
// small lambdas that ask GameDefine or LocalizationManager when they are called, while a few
// static variables are bound by address. Script callbacks for language loading pass through one
// adapter that turns them into plain std::function values.
std::function<void()> AsCallback(const engine::lua::LuaCallback<void()>& cb) {
  // Keeps "no callback" recognizable: wrapping an empty callback in the lambda below would give a
  // std::function that tests as set.
  if (!cb) return {};
  // Captures the callback by value, so it stays usable after the binding call that received it has
  // returned.
  return [cb] { cb(); };
}
}  // namespace

// Matches the HostApiInstaller signature, so it can be handed to AddHostApiInstaller;
// RegisterFrameworkApi does not call it.
void RegisterBootApi(engine::lua::Registry& registry) {
  using Game::GameDefine;
  // Constants are wrapped in std::string so that the lambda returns an owned text, whereas values
  // with an accessor function are computed by calling it. ASSETS_CDN_URL is bound through its
  // address instead of a lambda, so the binding refers to the variable itself.
  registry.Class<GameDefine>("Game.GameDefine")
      .StaticGetter("CDN", [] { return GameDefine::CDN(); })
      .StaticGetter("SimpleLanguage", [] { return GameDefine::SimpleLanguage(); })
      .StaticGetter("FullLanguage", [] { return GameDefine::FullLanguage(); })
      .StaticGetter("UICanvas", [] { return GameDefine::UICanvas(); })
      .StaticProperty("ASSETS_CDN_URL", &GameDefine::ASSETS_CDN_URL)
      .StaticGetter("ASSETS_BUNDLE_MANAGER_ROOT_NAME", [] { return std::string(GameDefine::ASSETS_BUNDLE_MANAGER_ROOT_NAME); })
      .StaticGetter("ASSET_UI_CANVAS", [] { return std::string(GameDefine::ASSET_UI_CANVAS); })
      .StaticGetter("ASSET_CACHED_PATH", [] { return GameDefine::ASSET_CACHED_PATH(); })
      .StaticGetter("ASSET_CATALOG_INFO", [] { return std::string(GameDefine::ASSET_CATALOG_INFO); })
      .StaticGetter("ASSET_CATALOG_HASH", [] { return std::string(GameDefine::ASSET_CATALOG_HASH); })
      .StaticGetter("ASSET_VERSION_INFO_LOCAL", [] { return std::string(GameDefine::ASSET_VERSION_INFO_LOCAL); })
      .StaticGetter("ASSET_VERSION_INFO", [] { return GameDefine::ASSET_VERSION_INFO(); })
      .StaticGetter("ASSET_LUA_MAP_FILES_BUILD", [] { return std::string(GameDefine::ASSET_LUA_MAP_FILES_BUILD); })
      .StaticGetter("ASSET_LUA_MAP_FILES", [] { return GameDefine::ASSET_LUA_MAP_FILES(); })
      .StaticGetter("arrDevCDN", [] { return GameDefine::arrDevCDN; })
      .StaticGetter("arrPubCDN", [] { return GameDefine::arrPubCDN; });

  // Both loading methods send their callback through AsCallback, so the manager receives an empty
  // function when the script gives none. GetValue takes an optional id and passes it on unchanged,
  // which leaves the handling of a missing id to the manager.
  registry.Class<LocalizationManager>("LocalizationManager")
      .StaticGetter("Instance", [] { return LocalizationManager::Instance(); })
      .Method("SwitchLanguage", [](LocalizationManager& m, const std::string& language,
                                   engine::lua::LuaCallback<void()> cb) { m.SwitchLanguage(language, AsCallback(cb)); })
      .Method("LoadLocalizedText",
              [](LocalizationManager& m, engine::lua::LuaCallback<void()> cb) { m.LoadLocalizedText(AsCallback(cb)); })
      .Method("GetValue", [](LocalizationManager& m, std::optional<std::string> id) { return m.GetValue(id); })
      .StaticProperty("Initialize", &LocalizationManager::Initialize)
      .StaticProperty("curLanguage", &LocalizationManager::curLanguage);
}

}  // namespace Common::Utils
