// Lua bridge overhead: host operations called from a Lua loop against bare lua_CFunctions, and a
// Lua function called through LuaCallback against a raw lua_pcall.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/object.h"
#include "engine/lua/bridge.h"

namespace {

using engine::lua::LuaCallback;
using engine::lua::LuaEnv;
using engine::lua::LuaFunction;
using engine::lua::Registry;

constexpr int kCallsPerLoop = 1000;

// An engine object: script references look it up by id at each use.
struct Probe : engine::Object {
  int value = 3;
  int Value() const { return value; }
  static int Add(int a, int b) { return a + b; }
};

// The baselines: the same work as plain C functions on the Lua API.
int BareAdd(lua_State* L) {
  lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
  return 1;
}
int BareGet(lua_State* L) {
  auto* probe = *static_cast<Probe**>(luaL_checkudata(L, 1, "BareProbe"));
  lua_pushinteger(L, probe->Value());
  return 1;
}

struct Fixture {
  Fixture() {
    registry.Class<Probe>("Bench.Probe").Static("Add", &Probe::Add).Getter("Value", &Probe::Value);
    env.Bind(registry);
    env.SetGlobal("probe", &probe);
    lua_State* L = env.state();
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, &BareAdd);
    lua_setfield(L, -2, "Add");
    lua_pushcfunction(L, &BareGet);
    lua_setfield(L, -2, "Get");
    lua_setglobal(L, "Bare");
    *static_cast<Probe**>(lua_newuserdata(L, sizeof(Probe*))) = &probe;
    luaL_newmetatable(L, "BareProbe");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "bareProbe");
  }
  // A function running one loop of kCallsPerLoop iterations of body (with i and s in scope).
  LuaFunction Loop(const std::string& setup, const std::string& body) {
    return env.DoString("return function() " + setup + " local s = 0 for i = 1, " + std::to_string(kCallsPerLoop) +
                        " do " + body + " end return s end")[0]
        .As<LuaFunction>();
  }

  Registry registry;
  LuaEnv env;
  Probe probe;
};

void RunLoop(benchmark::State& state, const std::string& setup, const std::string& body) {
  Fixture fixture;
  LuaCallback<int()> loop(fixture.Loop(setup, body));
  for (auto _ : state) benchmark::DoNotOptimize(loop());
  state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}

void BM_StaticHostOperation(benchmark::State& state) {
  RunLoop(state, "local Api = Bench.Probe", "s = s + Api.Add(i, 1)");
}
void BM_StaticBareCFunction(benchmark::State& state) { RunLoop(state, "local Api = Bare", "s = s + Api.Add(i, 1)"); }
void BM_InstanceGetter(benchmark::State& state) { RunLoop(state, "local o = probe", "s = s + o.Value"); }
void BM_InstanceBareCFunction(benchmark::State& state) {
  RunLoop(state, "local o, get = bareProbe, Bare.Get", "s = s + get(o)");
}

void BM_CallbackCall(benchmark::State& state) {
  Fixture fixture;
  LuaCallback<int(int)> callback(fixture.env.DoString("return function(x) return x + 1 end")[0].As<LuaFunction>());
  int x = 0;
  for (auto _ : state) x = callback(x);
  benchmark::DoNotOptimize(x);
}

void BM_RawPcall(benchmark::State& state) {
  Fixture fixture;
  lua_State* L = fixture.env.state();
  luaL_dostring(L, "return function(x) return x + 1 end");
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_Integer x = 0;
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushinteger(L, x);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
    x = lua_tointeger(L, -1);
    lua_pop(L, 1);
  }
  benchmark::DoNotOptimize(x);
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

// Named <implementation>/<case>: the host API first (the subject), then the same work without it.
BENCHMARK(BM_StaticHostOperation)->Name("host_api/static_call");
BENCHMARK(BM_StaticBareCFunction)->Name("bare_cfunction/static_call");
BENCHMARK(BM_InstanceGetter)->Name("host_api/instance_getter");
BENCHMARK(BM_InstanceBareCFunction)->Name("bare_cfunction/instance_getter");
BENCHMARK(BM_CallbackCall)->Name("lua_callback/call_lua_function");
BENCHMARK(BM_RawPcall)->Name("raw_pcall/call_lua_function");

}  // namespace

BENCHMARK_MAIN();
