// Running a single Lua file against the host API.
#include "app/gameclient/script_runner.h"

#include <lua.hpp>

#include <iostream>

#include "app/gameclient/client_setup.h"
#include "app/gameclient/package_loader.h"
#include "base/game_define.h"
#include "boot/game_scheduler.h"
#include "engine/content/content_system.h"
#include "engine/content/package_files.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/whole_file.h"
#include "engine/lua/error.h"
#include "engine/lua/modules.h"
#include "engine/lua/registry.h"
#include "resources/keyed_assets_ex.h"
#include "script/host_api.h"
#include "script/script_manager.h"

namespace gameclient {

namespace {

constexpr int kScriptError = 1;
constexpr int kFramesSpent = 3;
constexpr const char* kExitMarker = "gameclient: os.exit";

// os.exit(code) asks the engine to quit with the code, then unwinds the script.
int ScriptExit(lua_State* L) {
  int code = 0;
  if (lua_isboolean(L, 1)) {
    code = lua_toboolean(L, 1) ? 0 : 1;
  } else {
    code = static_cast<int>(luaL_optinteger(L, 1, 0));
  }
  engine::Engine::Current().RequestQuit(code);
  return luaL_error(L, "%s", kExitMarker);
}

int Report(const engine::lua::LuaError& e, const engine::Engine& engine) {
  if (engine.quitRequested()) return engine.quitCode();
  std::cerr << engine::Format("Script exception : {0}\n {1}", e.message(), e.traceback()) << '\n';
  return kScriptError;
}

// What gameclient run's boot and launcher set up before the game's scripts run, without the
// launcher's update: the package files open (the version record reads through them), the keyed
// content system started from the package's runtime settings, and the global scheduler, whose
// frame hook starts the resource manager's queued loads. Without a package there is no content to
// start, but queued loads still start (and fail for want of the key) instead of piling up.
// Returns the content system's start, held for the run; none with *error when it fails.
std::optional<engine::OperationHandle> StartClient(engine::Engine& engine, const ScriptOptions& options,
                                                   std::string* error) {
  engine.packageFiles().Initialize();
  Game::GameScheduler::Instance();
  engine::OperationHandle start;
  if (options.client.package.empty()) return start;
  engine::ContentSystem& content = engine::ContentSystem::Instance();
  start = content.InitializeAsync().Untyped();
  for (int frame = 0; !start.IsDone() && frame < options.client.frames; ++frame) engine.Step(options.client.dt);
  if (start.Status() != engine::OperationStatus::Succeeded) {
    *error = "the content system of " + options.client.package + " did not start: " +
             (start.IsDone() ? start.Error() : std::string("still loading after the frame budget"));
    return std::nullopt;
  }
  Common::Extend::KeyedAssetsEx::Init();
  Common::Extend::KeyedAssetsEx::InstallTransformFunc();
  content.SetRuntimeProperty("Game.GameDefine.ASSETS_CDN_URL", Game::GameDefine::ASSETS_CDN_URL);
  return start;
}

}  // namespace

int RunScript(const ScriptOptions& given) {
  // First: everything below configures or uses the engine's services, and they end with it.
  engine::Engine engine;
  ScriptOptions options = given;
  std::string path_error;
  if (!MakePathsAbsolute(options.client, &path_error)) {
    std::cerr << "gameclient: " << path_error << '\n';
    return 2;
  }
  auto source = engine::ReadWholeText(options.file);
  if (!source) {
    std::cerr << "gameclient: cannot read the script " << options.file << '\n';
    return 2;
  }
  LoadedPackage package;
  if (!options.client.package.empty()) {
    std::string error;
    auto loaded = LoadPackage(options.client.package, &error);
    if (!loaded) {
      std::cerr << "gameclient: " << error << '\n';
      return 2;
    }
    package = *loaded;
  }
  std::string error;
  LogRouting routing(options.client, &error);
  if (!error.empty()) {
    std::cerr << "gameclient: " << error << '\n';
    return 2;
  }
  PrepareClient(engine, options.client, package);
  const auto content_start = StartClient(engine, options, &error);
  if (!content_start) {
    std::cerr << "gameclient: " << error << '\n';
    engine.Quit();
    return 2;
  }

  engine::lua::LuaEnv env;
  engine::lua::RegisterNativeModules(env);
  env.AddModuleLoader(&Common::Utils::ScriptManager::CustomLoader);
  Common::Utils::RegisterHostApi(engine::lua::Registry::Default());
  env.Bind(engine::lua::Registry::Default());
  lua_State* L = env.state();
  lua_getglobal(L, "os");
  lua_pushcfunction(L, &ScriptExit);
  lua_setfield(L, -2, "exit");
  lua_pop(L, 1);

  int code = 0;
  try {
    env.DoString(*source, "@" + options.file);
    // A quit asked for while the file ran (engine.Application.Quit) ends the run before any frame.
    auto update = env.GetFunction<void(float)>("Update");
    if (update && !engine.quitRequested()) {
      code = kFramesSpent;
      for (int frame = 0; frame < options.client.frames; ++frame) {
        engine.Step(options.client.dt);
        if (engine.quitRequested()) break;
        update(engine.time().deltaTime);
        env.Tick();
        if (engine.quitRequested()) break;
      }
    }
    if (engine.quitRequested()) code = engine.quitCode();
  } catch (const engine::lua::LuaError& e) {
    code = Report(e, engine);
  }
  engine.Quit();
  return code;
}

}  // namespace gameclient
