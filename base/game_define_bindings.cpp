// Script surface of the game's fixed settings: Game.GameDefine.
#include <map>
#include <string>

#include "base/game_define.h"
#include "base/game_define_bindings.h"
#include "engine/core/game_object.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"

namespace Common::Utils {

namespace {
// Scripts look full names up by code, so the ordered pairs become a map.
std::map<std::string, std::string> LanguageNames() {
  // The table is a static object defined in another source file, so this must run after static
  // initialisation; called earlier, it could see an empty table.
  const auto& pairs = Game::GameDefine::LANGUAGE_AERA_FULL_NAME;
  // The map sorts by code, and if a code appeared twice it would keep the first pair, the same one
  // the native lookup reaches first.
  return {pairs.begin(), pairs.end()};
}
}  // namespace

// Values that depend on the running engine are handed over as lambdas, so registering them
// computes no path, reads no version record and makes no canvas. Constants are taken at once,
// which suits only values that stay the same for the whole process. Reading UICanvas from a script
// can therefore create the canvas as a side effect.
void RegisterGameDefineApi(engine::lua::Registry& registry) {
  using Game::GameDefine;
  // Each Doc describes the member just before it, so the two must stay together when entries are
  // moved. The getters for texts and lists return copies, because a lambda without a stated return
  // type drops the reference; changing such a list does not alter the native one. ASSETS_CDN_URL
  // is bound by address instead, so scripts and native code share one value.
  registry.Class<GameDefine>("Game.GameDefine")
      .StaticGetter("CDN", [] { return GameDefine::CDN(); })
      .Doc("the server-list endpoints in use: arrDevCDN while VersionInfo.IsDebug holds, else arrPubCDN")
      .StaticGetter("SimpleLanguage", [] { return GameDefine::SimpleLanguage(); })
      .Doc("short code of the device language from LANGUAGE_AERA_FULL_NAME (\"en\" when none matches)")
      .StaticGetter("FullLanguage", [] { return GameDefine::FullLanguage(); })
      .Doc("full name of the device language from LANGUAGE_AERA_FULL_NAME (\"English\" when none matches)")
      .StaticGetter("UICanvas", [] { return GameDefine::UICanvas(); })
      .Doc("the interface canvas, kept across scene changes; nil when it cannot be found or made")
      .StaticProperty("ASSETS_CDN_URL", &GameDefine::ASSETS_CDN_URL)
      .Doc("content base URL, filled by the launcher from the server list; scripts may set it")
      .Constant("ASSETS_BUNDLE_MANAGER_ROOT_NAME", std::string(GameDefine::ASSETS_BUNDLE_MANAGER_ROOT_NAME))
      .Doc("name of the content bundle root folder")
      .Constant("ASSET_UI_CANVAS", std::string(GameDefine::ASSET_UI_CANVAS))
      .Doc("content key of the interface canvas template")
      .StaticGetter("ASSET_CACHED_PATH", [] { return GameDefine::ASSET_CACHED_PATH(); })
      .Doc("the content cache folder under the persistent data directory")
      .Constant("ASSET_CATALOG_INFO", std::string(GameDefine::ASSET_CATALOG_INFO))
      .Doc("package-file path of the content catalog")
      .Constant("ASSET_CATALOG_HASH", std::string(GameDefine::ASSET_CATALOG_HASH))
      .Doc("package-file path of the content catalog's hash")
      .Constant("ASSET_VERSION_INFO_LOCAL", std::string(GameDefine::ASSET_VERSION_INFO_LOCAL))
      .Doc("package-file path of the launch version record")
      .StaticGetter("ASSET_VERSION_INFO", [] { return GameDefine::ASSET_VERSION_INFO(); })
      .Doc("the version record's copy under the persistent data directory")
      .Constant("ASSET_LUA_MAP_FILES_BUILD", std::string(GameDefine::ASSET_LUA_MAP_FILES_BUILD))
      .Doc("package-file path of the script map")
      .StaticGetter("ASSET_LUA_MAP_FILES", [] { return GameDefine::ASSET_LUA_MAP_FILES(); })
      .Doc("the script map's copy under the persistent data directory")
      .StaticGetter("arrDevCDN", [] { return GameDefine::arrDevCDN; })
      .Doc("development server-list endpoints (a copy), from the build settings")
      .StaticGetter("arrPubCDN", [] { return GameDefine::arrPubCDN; })
      .Doc("public server-list endpoints (a copy), from the build settings")
      .Constant("LANGUAGE_AERA_FULL_NAME", LanguageNames())
      .Doc("a map of short language code to full name ({cn = \"ChineseSimplified\", en = \"English\"}); "
           "Lua keeps no order, the native lookup walks cn first");
}

}  // namespace Common::Utils
