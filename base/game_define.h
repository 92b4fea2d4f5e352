// GameDefine: launch-wide constants and settings of the client, and VersionInfo, the typed view of
// the launch version record (package copy) and of the server's copy.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}
namespace Common::Utils {
class HostLuaTable;
}

namespace Game {

// Everything GameDefine and VersionInfo compute or are given belongs to the running engine: it is
// forgotten when that engine ends.
class GameDefine {
 public:
  using Table = std::shared_ptr<Common::Utils::HostLuaTable>;
  using Text = std::optional<std::string>;

  // Server-list endpoints: development ones while VersionInfo::IsDebug() holds, else public ones.
  // Filled from the build settings when GameDefine is first used.
  static std::vector<std::string> arrDevCDN;
  static std::vector<std::string> arrPubCDN;
  static constexpr const char* ASSETS_BUNDLE_MANAGER_ROOT_NAME = "AssetBundles";
  // Content base URL; filled by the launcher from the server list (scripts may set it too).
  static std::string ASSETS_CDN_URL;
  static constexpr const char* ASSET_UI_CANVAS = "Assets/Resources/Templates/UICanvas.template";
  static constexpr const char* ASSET_CATALOG_INFO = "aa/catalog.json";
  static constexpr const char* ASSET_CATALOG_HASH = "aa/catalog.hash";
  static constexpr const char* ASSET_VERSION_INFO_LOCAL = "aa/version.txt";
  static constexpr const char* ASSET_LUA_MAP_FILES_BUILD = "Assets/Configs/LuaMapFile.txt";
  // Short language code → full language name, in lookup order.
  static const std::vector<std::pair<std::string, std::string>> LANGUAGE_AERA_FULL_NAME;

  // Paths under the persistent data directory, computed once on first use.
  static const std::string& ASSET_CACHED_PATH();     // persistent + "/" + content cache folder
  static const std::string& ASSET_VERSION_INFO();    // persistent + "/version.txt"
  static const std::string& ASSET_LUA_MAP_FILES();   // persistent + "/LuaMapFile.txt"

  static const std::vector<std::string>& CDN();
  static std::string SimpleLanguage();
  static std::string FullLanguage();
  // The interface canvas: the cached live one, an active "UICanvas", or a fresh instance of the
  // built-in template "Templates/UICanvas"; kept across scene changes. nullptr (with an error
  // line) when there is none and the template cannot be loaded.
  static engine::GameObject* UICanvas();

  class VersionInfo {
   public:
    static Text SrcStr;  // raw text of the local record, once read
    static Text TarStr;  // raw text of the server's record, set by the launcher (ServerData follows it)

    static Table Data();
    static Table ServerData();

    static std::string AppVer();
    static std::string NewVer();
    static Text LocVer();
    static Text SerVer();
    static std::string ResVer();
    static bool ClearCache();
    static bool CustomDownloader();
    static Text CurGateway();
    static Text Date();
    static std::string Channel();
    static bool EnableUpdate();
    static std::string IOSAppID();
    static bool ShowFps();
    static std::string FrameRate();
    static Table Gatelist();
    static Table CurGateServer();
    static std::string Locale();
    static std::string Device();
    static std::string Platform();
    static bool IsDebug();

   private:
    friend class GameDefine;
    static Table data_;
    static Table server_data_;
  };

 private:
  static void EnsureInitialized();
  // Forgets everything computed on first use and every value set (CDN URL, version records, the
  // canvas). It runs at the end of every engine: the statics are written directly, with no first
  // use to tie them to one engine, so the next engine reads the persistent directory, the build
  // settings and the version record afresh.
  static void ForgetRun();
  static const bool kForgottenWithEachEngine;  // registers ForgetRun as that hook
};

using VersionInfo = GameDefine::VersionInfo;

}  // namespace Game
