// GameDefine statics: paths, server lists, language names and the interface canvas.
#include "base/game_define.h"

#include "base/build_settings.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/engine_services.h"
#include "engine/core/log.h"

namespace Game {

namespace {
// Works out the client's persistent paths and server lists, matches the device language and finds
// or makes the interface canvas. The path accessors and CDN() first call EnsureInitialized, which
// fills this struct and the two server lists once and then sets the ready flag. ForgetRun puts the
// flag back at the end of an engine, so the first use under the next one computes them again.
struct Derived {
  bool ready = false;
  std::string cached_path, version_info, lua_map_files;
};
Derived& DerivedPaths() {
  static Derived derived;
  return derived;
}
// Empty again once the canvas is destroyed, which makes UICanvas() search anew.
engine::Ref<engine::GameObject> ui_canvas;
}  // namespace

// The comma expression exists for its side effect: the hook is registered during static
// initialisation and the constant is simply true.
const bool GameDefine::kForgottenWithEachEngine = (engine::EngineServices::EveryEngineEnd(&GameDefine::ForgetRun), true);

std::vector<std::string> GameDefine::arrDevCDN;
std::vector<std::string> GameDefine::arrPubCDN;
std::string GameDefine::ASSETS_CDN_URL;
const std::vector<std::pair<std::string, std::string>> GameDefine::LANGUAGE_AERA_FULL_NAME = {
    {"cn", "ChineseSimplified"}, {"en", "English"}};

void GameDefine::EnsureInitialized() {
  Derived& d = DerivedPaths();
  if (d.ready) return;
  const std::string& persistent = engine::Engine::Current().application().persistentDataPath;
  const BuildSettings& settings = BuildSettings::Current();
  // With a persistent path of "/data" and the default folder name this gives
  // "/data/content-cache".
  d.cached_path = persistent + "/" + settings.content_cache_folder;
  d.version_info = persistent + "/version.txt";
  d.lua_map_files = persistent + "/LuaMapFile.txt";
  arrDevCDN = settings.server_list_dev;
  arrPubCDN = settings.server_list_pub;
  // Set last, so if a step above throws, the next call starts over instead of returning empty
  // paths.
  d.ready = true;
}

void GameDefine::ForgetRun() {
  DerivedPaths() = Derived{};
  ASSETS_CDN_URL.clear();
  ui_canvas.reset();
  // Must go together with data_: Data() would parse a text left here if the next engine found no
  // record of its own.
  VersionInfo::SrcStr.reset();
  VersionInfo::TarStr.reset();
  VersionInfo::data_.reset();
  VersionInfo::server_data_.reset();
}

const std::string& GameDefine::ASSET_CACHED_PATH() {
  EnsureInitialized();
  return DerivedPaths().cached_path;
}

const std::string& GameDefine::ASSET_VERSION_INFO() {
  EnsureInitialized();
  return DerivedPaths().version_info;
}

const std::string& GameDefine::ASSET_LUA_MAP_FILES() {
  EnsureInitialized();
  return DerivedPaths().lua_map_files;
}

const std::vector<std::string>& GameDefine::CDN() {
  EnsureInitialized();
  // Chosen on each call, since IsDebug() depends on the version record and not on the values
  // computed once.
  return VersionInfo::IsDebug() ? arrDevCDN : arrPubCDN;
}

namespace {
// The first entry whose full name contains the device language name, or none.
const std::pair<std::string, std::string>* MatchLanguage() {
  const std::string& device = engine::Engine::Current().application().systemLanguage;
  for (const auto& entry : GameDefine::LANGUAGE_AERA_FULL_NAME) {
    // The device name is searched for inside the full name, not the reverse: "Chinese" matches
    // "ChineseSimplified" and gives cn, while "ChineseTraditional" matches nothing and falls back
    // to English.
    if (entry.second.find(device) != std::string::npos) return &entry;
  }
  return nullptr;
}
}  // namespace

std::string GameDefine::SimpleLanguage() {
  const auto* match = MatchLanguage();
  return match ? match->first : "en";
}

std::string GameDefine::FullLanguage() {
  const auto* match = MatchLanguage();
  return match ? match->second : "English";
}

engine::GameObject* GameDefine::UICanvas() {
  if (engine::GameObject* cached = ui_canvas.get()) return cached;
  engine::GameObject* canvas = engine::GameObject::Find("UICanvas");
  if (!canvas) {
    canvas = engine::Engine::Current().resources().Instantiate("Templates/UICanvas");
    if (!canvas) {
      engine::LogError("UICanvas: the built-in template Templates/UICanvas is missing");
      // Nothing is cached on failure, so the next call tries again.
      return nullptr;
    }
    canvas->SetName("UICanvas");
    engine::Transform* t = canvas->transform();
    t->SetParent(nullptr, false);
    t->SetLocalPosition(engine::Vector3::Zero());
    t->SetLocalScale(engine::Vector3::One());
    t->SetLocalRotation(engine::Quaternion::Identity());
  }
  // Applies to a canvas found in the scene as well as to a new one.
  canvas->DontDestroyOnLoad();
  ui_canvas = canvas;
  return canvas;
}

}  // namespace Game
