// EngineHelper's blackboard rows and StartDialogueTree from Lua, on a controller's graph.
#include <gtest/gtest.h>

#include <string>

#include "engine/dialogue/dialogue_tree_controller.h"
#include "tests/dialogue/dialogue_fixture.h"

namespace dialoguetest {
namespace {

// Runs a whole dialogue from Lua: the script loads a graph into the controller on Npc, fills its
// blackboard through EngineHelper and starts it. The base fixture's handlers record the line that
// is said, and the checks then read that record and the globals the script left behind.
class EngineHelperDialogueTest : public DialogueTest {};

TEST_F(EngineHelperDialogueTest, ScriptsFillTheBlackboardAndStartTheController) {
  engine::GameObject::Create("Npc")->AddComponent<engine::DialogueTreeController>();
  Run(R"(
    local Helper = Common.Utils.EngineHelper
    local npc = engine.GameObject.Find("Npc")
    ctrl = npc:GetComponent("DialogueTreeController")
    assert(ctrl:LoadGraph('{"blackboard": {"gold": 1.5}, "nodes": [{"type": "StatementNodeLocalization", ' ..
                          '"statement": {"text": "[who] has [gold] gold, [tags], at [spot]"}}]}'))
    Helper.SetDTBlockboard(ctrl.graph, "who", "Ann")
    Helper.SetGraphBlackboardValue(ctrl.blackboard, "gold", 2)
    Helper.SetGraphBlackboardValue(ctrl.blackboard, "tags", {"a", "b"})
    Helper.SetGraphBlackboardValue(ctrl.blackboard, "spot", engine.Vector3(1, 2, 3))
    Helper.SetGraphBlackboardValue(nil, "ignored", 1)
    local gold = Helper.GetGraphBloackboardValue(ctrl.blackboard, "gold")
    kinds = gold.kind .. " " .. tostring(gold.value) .. " " ..
            Helper.GetGraphBloackboardValue(ctrl.blackboard, "tags").kind .. " " ..
            tostring(Helper.GetGraphBloackboardValue(ctrl.blackboard, "missing"))
    Helper.StartDialogueTree(ctrl)
    Helper.StartDialogueTree(nil)
  )");
  // gold shows the 2 set by the script in place of the loaded 1.5, and the list is joined with a
  // comma and a space.
  EXPECT_EQ(Said(), "Ann has 2 gold, a, b, at (1, 2, 3)");
  // The value stays a float although the script passed the integer 2, and a name that was never
  // set reads as nil.
  EXPECT_EQ(Str("kinds"), "float 2.0 strings nil");
  EXPECT_EQ(Str("engine.isnull(line.actor) or line.actor.name"), "Npc");
}

}  // namespace
}  // namespace dialoguetest
