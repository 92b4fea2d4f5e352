// A phone-chat multiple-choice round trip through Lua handlers: the script selects an option
// (Lua -> host), the tree continues to the same choice node, which sends its next request to the
// script's handler (host -> Lua). The anchor, in the same run and bridge, is a plain round trip: the
// host calls a Lua function that reads a host property and returns.
#include <benchmark/benchmark.h>

#include <memory>

#include "dialogue/phone_chat_statement.h"
#include "engine/core/engine.h"
#include "engine/dialogue/graph_json.h"
#include "engine/lua/env.h"
#include "engine/lua/function.h"
#include "script/script_manager.h"

namespace {

constexpr const char* kGraph = R"({"nodes": [{"type": "PhoneChatMultipleChoiceNode", "availableChoices": [
  {"statement": {"text": "again"}}, {"statement": {"text": "also again"}}], "next": [0, 0]}]})";

struct Chat {
  engine::Engine engine;
  std::shared_ptr<engine::DialogueTree> tree;
  engine::lua::LuaCallback<void()> select, anchor;

  Chat() {
    auto* scripts = Common::Utils::ScriptManager::Instance();
    scripts->InitLuaEnv();
    engine::lua::LuaEnv& lua = *scripts->LuaEnv();
    lua.DoString(R"(
      Common.Utils.EngineHelper.OnMultipleChoiceRequest(function(r) pending = r end, false)
      function select() pending:SelectOption(pending.indices[1]) end
      function anchor() return PhoneChatStatement.NoteData end
    )", "bench");
    select = lua.GetFunction<void()>("select");
    anchor = lua.GetFunction<void()>("anchor");
    tree = *engine::ParseDialogueGraph(kGraph);
    tree->StartGraph(nullptr);
  }
};

void BM_MultipleChoiceRoundTrip(benchmark::State& state) {
  Chat chat;
  for (auto _ : state) chat.select();
}
BENCHMARK(BM_MultipleChoiceRoundTrip)->Name("phone_chat_choice/lua_round_trip")->Unit(benchmark::kMicrosecond);

void BM_PlainLuaRoundTrip(benchmark::State& state) {
  Chat chat;
  for (auto _ : state) chat.anchor();
}
BENCHMARK(BM_PlainLuaRoundTrip)->Name("plain_lua_call/lua_round_trip")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
