// Phone-chat dialogue tests' ground: a fresh engine, the script manager's Lua state with the host
// API, Lua handlers (through EngineHelper's hooks) that record every request in `said`, and a script
// event dispatcher that records the events in `events` and lets a test add answers in `answer`.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "dialogue/dialogue_localization.h"
#include "dialogue/phone_chat_statement.h"
#include "engine/dialogue/dialogue_tree.h"
#include "engine/dialogue/graph_json.h"
#include "script/script_manager.h"
#include "tests/support/engine_fixture.h"

namespace dialoguetest {

class DialogueTest : public testsupport::EngineTest {
 protected:
  DialogueTest() {
    PhoneChatStatement::IsNoteData = false;
    scripts_ = Common::Utils::ScriptManager::Instance();
    scripts_->InitLuaEnv();
    Run(R"(
      said, events, answer = {}, {}, {}
      local Helper = Common.Utils.EngineHelper
      Helper.OnSubtitlesRequest(function(r)
        said[#said + 1] = r.statement.text
        line = r
      end, false)
      Helper.OnMultipleChoiceRequest(function(r)
        local parts = {}
        for i, s in ipairs(r.statements) do parts[i] = r.indices[i] .. "=" .. s.text end
        said[#said + 1] = "choose " .. table.concat(parts, ",")
        choice = r
      end, false)
      Helper.OnDialogueFinished(function(t) said[#said + 1] = "finished" end, false)
      Common.Utils.ScriptManager.Instance:SetDispathcLuaEventFunc(function(name, carrier, ...)
        events[#events + 1] = name
        if answer[name] then answer[name](carrier, ...) end
      end)
    )");
  }
  ~DialogueTest() override {
    PhoneChatStatement::IsNoteData = false;
    Common::Utils::SetDialogueTextLookup({});
  }

  void Run(const std::string& code) { scripts_->LuaEnv()->DoString(code, "test"); }
  std::string Str(const std::string& expression) {
    return scripts_->LuaEnv()->DoString("return tostring(" + expression + ")", "probe").at(0).As<std::string>();
  }
  // The recorded requests and events, each list joined by "|".
  std::string Said() { return Str("table.concat(said, '|')"); }
  std::string Events() { return Str("table.concat(events, '|')"); }

  // Parses the graph and starts it with a fresh agent; the tree is `tree` in Lua too.
  std::shared_ptr<engine::DialogueTree> Start(const std::string& json) {
    auto parsed = engine::ParseDialogueGraph(json);
    EXPECT_TRUE(parsed) << parsed.status().message();
    if (!parsed) return nullptr;
    tree_ = *parsed;
    tree_->StartGraph(engine::GameObject::Create("Agent"));
    return tree_;
  }

  Common::Utils::ScriptManager* scripts_ = nullptr;
  std::shared_ptr<engine::DialogueTree> tree_;
};

// A statement node saying text, as a graph node's JSON.
inline std::string Say(const std::string& text) {
  return R"({"type": "StatementNodeLocalization", "statement": {"text": ")" + text + "\"}}";
}

}  // namespace dialoguetest
