// Script host costs: the per-frame Update(dt) call on ScriptManager's path (with the default script
// limits, whose count hook and call clock it pays) against the same path without limits and a raw
// lua_pcall of the same function, and a restart with 1 000 listed scripts packed by contentc into a package
// bundle, timed from RestartLua to the script's Init.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/contentc/contentc.h"
#include "base/game_define.h"
#include "boot/boot_hooks.h"
#include "boot/register_components.h"
#include "engine/content/content_system.h"
#include "engine/content/package_files.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/lua/bridge.h"
#include "resources/keyed_assets_ex.h"
#include "resources/res_manager.h"
#include "script/host_api.h"
#include "script/script_manager.h"
#include "storage/serialization.h"

namespace {

namespace fs = std::filesystem;
using Common::Utils::ResManager;
using Common::Utils::ScriptManager;

constexpr int kListedScripts = 1000;  // Main and 999 modules it requires

// ---- The lifecycle call ----

// The environment as ScriptManager::InitLuaEnv makes it, with an Update like a game's.
std::unique_ptr<engine::lua::LuaEnv> ManagerEnv(engine::lua::ScriptLimits limits = engine::lua::DefaultScriptLimits()) {
  engine::lua::LuaEnv::Options options;
  options.limits = limits;
  auto env = std::make_unique<engine::lua::LuaEnv>(options);
  engine::lua::RegisterNativeModules(*env);
  Game::InstallBootHooks();
  Common::Utils::RegisterHostApi(engine::lua::Registry::Default());
  env->Bind(engine::lua::Registry::Default());
  env->DoString("frames = 0 function Update(dt) frames = frames + 1 last_dt = dt end", "Main");
  return env;
}

// ScriptManager's guard around every lifecycle call.
void Guarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const engine::lua::LuaError& e) {
    engine::LogError("Script exception : {0}\n {1}", e.message(), e.traceback());
  }
}

// ScriptManager::Update's call: the typed callback the manager holds, with the frame's delta time.
void ManagerUpdateWith(benchmark::State& state, engine::lua::ScriptLimits limits) {
  engine::Engine engine;
  auto env = ManagerEnv(limits);
  engine::lua::LuaCallback<void(float)> update = env->GetFunction<void(float)>("Update");
  for (auto _ : state) {
    if (update) Guarded([&] { update(engine::Time().deltaTime); });
  }
  state.SetItemsProcessed(state.iterations());
}

void ManagerUpdate(benchmark::State& state) { ManagerUpdateWith(state, engine::lua::DefaultScriptLimits()); }
void ManagerUpdateUnlimited(benchmark::State& state) { ManagerUpdateWith(state, {0, 0}); }

void RawPcall(benchmark::State& state) {
  engine::Engine engine;
  auto env = ManagerEnv();
  lua_State* L = env->state();
  lua_getglobal(L, "Update");
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushnumber(L, engine::Time().deltaTime);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      lua_pop(L, 1);
      break;
    }
  }
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
  state.SetItemsProcessed(state.iterations());
}

// ---- The restart ----

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A package of Main and 999 modules, every one listed in the script map, built by contentc.
class ScriptPackage {
 public:
  ScriptPackage() : root_(fs::temp_directory_path() / ("script_host_bench_" + std::to_string(getpid()))) {
    fs::remove_all(root_);
    const fs::path source = root_ / "source";
    Write(source / "content.json", R"({ "version": "1.0.0",
      "groups": [ { "bundle": "scripts", "remote": false, "include": ["Assets/Scripts/**", "Assets/Configs/**"] } ] })");
    Write(source / "version.txt", "return { app_ver = \"1.0.0\" }\n");
    Write(source / "build_settings.json", "{}\n");
    Write(source / "Resources/Templates/Empty.template.json", R"({"name": "Empty"})");
    std::vector<std::string> listed = {"Assets/Scripts/Main.txt"};
    std::string main = "modules = {}\n";
    for (int i = 1; i < kListedScripts; ++i) {
      const std::string module = "Game.Mod" + std::to_string(i);
      Write(source / ("Assets/Scripts/Game/Mod" + std::to_string(i) + ".txt"),
            "local M = { id = " + std::to_string(i) + " }\nfunction M.Get() return M.id end\nreturn M\n");
      listed.push_back(ScriptManager::ModuleToKey(module));
      main += "modules[#modules + 1] = require '" + module + "'\n";
    }
    Write(source / "Assets/Configs/LuaMapFile.txt", *Common::Template::Serialization<std::string>(listed).ToJson());
    Write(source / "Assets/Scripts/Main.txt", main + "function Init() inited = true end\n");
    std::ostringstream out, err;
    contentc::BuildRequest request{source, {}, root_ / "package", root_ / "server", {}};
    if (contentc::RunBuild(request, out, err) != 0) throw std::runtime_error("contentc: " + err.str());
  }
  ~ScriptPackage() { fs::remove_all(root_); }
  fs::path package() const { return root_ / "package"; }

 private:
  fs::path root_;
};

// Mounts the package in a fresh engine, as the client does before it restarts the scripts.
void Mount(engine::Engine& engine, const fs::path& package) {
  Game::RegisterFrameworkComponents();
  engine.packageFiles().SetRoot(package);
  engine.packageFiles().Initialize();
  engine.application().persistentDataPath = (package.parent_path() / "data").string();
  engine::ContentSystem::Instance().InitializeAsync();
  Common::Extend::KeyedAssetsEx::Init();
  engine.AddSystem(engine::FrameStage::Completion, [] { ResManager::Instance()->OnUpdate(); });
}

bool InitRan(ScriptManager& manager) {
  engine::lua::LuaEnv* env = manager.LuaEnv();
  if (env == nullptr || !env->IsOpen()) return false;
  auto result = env->DoString("return inited == true", "probe");
  return !result.empty() && result.front().As<bool>();
}

void Restart(benchmark::State& state) {
  const ScriptPackage scripts;
  double frames = 0;
  for (auto _ : state) {
    auto engine = std::make_unique<engine::Engine>();
    Mount(*engine, scripts.package());
    ScriptManager* manager = ScriptManager::Instance();
    const auto start = std::chrono::steady_clock::now();
    manager->RestartLua();
    int stepped = 0;
    while (!InitRan(*manager)) {
      if (++stepped > 10000) {
        state.SkipWithError("Init was never called");
        break;
      }
      engine->Step(0.02f);
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    frames = stepped;
    if (manager->total() != kListedScripts || manager->failed() != 0) state.SkipWithError("the script map was not read whole");
    engine.reset();  // the content system and the resource manager go with it
  }
  state.counters["frames"] = frames;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEnabled(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("manager_update/lifecycle_call", ManagerUpdate);
  benchmark::RegisterBenchmark("manager_update_unlimited/lifecycle_call", ManagerUpdateUnlimited);
  benchmark::RegisterBenchmark("raw_pcall/lifecycle_call", RawPcall);
  benchmark::RegisterBenchmark("restart_1000_scripts", Restart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
