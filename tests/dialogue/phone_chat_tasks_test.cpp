// The phone-chat tasks as a tree runs them: the wait (and note-data mode), the award, locating a
// position; and the two ways scripts register their dialogue callbacks.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/phone_chat_tasks.h"
#include "tests/dialogue/dialogue_fixture.h"

namespace dialoguetest {
namespace {

// Runs phone-chat tasks inside a two-node tree, where the line "done" shows that the task ended
// and the tree moved on. Tests advance time themselves through Step, so the length of a wait can
// be checked to the frame. The wait and award tasks send a statement with an empty text, which is
// recorded as an empty entry; that is why their finished runs read "|done".
class PhoneChatTasksTest : public DialogueTest {
 protected:
  // An action node running the task, then a line "done".
  std::shared_ptr<engine::DialogueTree> StartTask(const std::string& task) {
    return Start(R"({"nodes": [{"type": "ActionNode", "action": )" + task + R"(, "next": [1]}, )" + Say("done") + "]}");
  }
};

TEST_F(PhoneChatTasksTest, WaitSendsAMarkerAndRunsItsTimeThenEndsWithItsStatus) {
  StartTask(R"({"type": "PhoneChatWait", "uid": 77, "waitTime": 0.5})");
  EXPECT_EQ(Str("line.statement.specialType .. ' ' .. line.statement.uid .. ' ' .. tostring(line.statement.autoFiniash)"),
            "1 77 true");
  EXPECT_EQ(Str("engine.isnull(line.actor)"), "true");
  // 24 steps of 0.02 make 0.48 s, just short of the 0.5 s wait; the 25th step reaches it.
  Step(24, 0.02f);
  EXPECT_EQ(Said(), "");
  Step(1, 0.02f);
  EXPECT_EQ(Said(), "|done");

  // The finishStatus given to the task becomes the result of the tree.
  StartTask(R"({"type": "PhoneChatWait", "waitTime": 0, "finishStatus": "Failure"})");
  Step();
  EXPECT_EQ(tree_->lastResult(), false);
}

TEST_F(PhoneChatTasksTest, NoteDataEndsAWaitAtItsFirstUpdate) {
  StartTask(R"({"type": "PhoneChatWait", "waitTime": 5})");
  Run("line.statement.NoteData = true");  // any statement reaches the process-wide flag
  // The flag belongs to the process, so the base fixture clears it before and after each test;
  // left set, it would cut short the waits of later tests.
  EXPECT_TRUE(PhoneChatStatement::IsNoteData);
  EXPECT_EQ(Str("PhoneChatStatement.NoteData"), "true");
  Step();
  EXPECT_EQ(Said(), "|done");
}

TEST_F(PhoneChatTasksTest, AwardWaitsForThePresentation) {
  StartTask(R"({"type": "PhoneChatAwardActionTask", "statementId": 9, "happens": ["gold"], "parameters": ["5"],
               "autoFiniash": true})");
  EXPECT_EQ(Str("line.statement.specialType .. ' ' .. line.statement.uid .. ' ' .. line.statement.happens[1] .. ' ' .."
                " line.statement.parameters[1]"),
            "2 9 gold 5");
  // Passing time does not end the award, even with autoFiniash set; it takes the Continue call
  // below.
  Step(5);
  EXPECT_EQ(Said(), "");
  Run("line:Continue()");
  EXPECT_EQ(Said(), "|done");
}

TEST_F(PhoneChatTasksTest, LocatePositionSendsTheTargetsPositionOnlyWhenThereIsOne) {
  Run(R"(answer.EVENT_S_BUILDING_LOCATE_POSITION = function(pos, moving) located = pos.x .. "," .. pos.y .. "," .. pos.z .. " " .. tostring(moving) end)");
  auto* house = engine::GameObject::Create("House");
  house->transform()->SetPosition({1, 2, 3});
  auto tree = StartTask(R"({"type": "LocatePosition", "lookTo": {"var": "target"}, "showMoving": false})");
  EXPECT_EQ(Events(), "");  // no target: success without a word
  EXPECT_EQ(Said(), "done");
  // The same tree is started again, and its blackboard keeps this value, so lookTo now finds a
  // target.
  tree->blackboard()->SetValue("target", engine::Ref<engine::GameObject>(house));
  tree->StartGraph(nullptr);
  EXPECT_EQ(Str("located"), "1.0,2.0,3.0 false");
}

TEST_F(PhoneChatTasksTest, InitDialogueTreeAddsWhileEngineHelperReplaces) {
  Run(R"(
    count = 0
    local function started() count = count + 1 end
    Common.Utils.DialogueTreeUtil.InitDialogueTree(started, nil, nil, nil, nil)
    Common.Utils.DialogueTreeUtil.InitDialogueTree(started, nil, nil, nil, nil)
  )");
  Start("{\"nodes\": [" + Say("x") + "]}");
  // The same function was added twice and is called twice for one start.
  EXPECT_EQ(Str("count"), "2");
  Run("Common.Utils.EngineHelper.OnDialogueStarted(function() count = count + 10 end, false)");
  Start("{\"nodes\": [" + Say("x") + "]}");
  // One call of the new handler takes 2 to 12; had the two earlier ones stayed, the count would be
  // 14.
  EXPECT_EQ(Str("count"), "12");
  Run("Common.Utils.EngineHelper.OnDialogueStarted(function() count = count + 10 end, true)");
  Start("{\"nodes\": [" + Say("x") + "]}");
  // Passing true removed the handler, although the function given here is not the same object as
  // the one registered before.
  EXPECT_EQ(Str("count"), "12");
}

TEST_F(PhoneChatTasksTest, InfoTexts) {
  PhoneChatWait wait;
  wait.waitTime = engine::BBParameter<float>(2.5f);
  EXPECT_EQ(wait.info(), "Wait 2.5 sec.");
  PhoneChatBossCheckTask check;
  EXPECT_EQ(check.info(), " BossInScene == false");
}

}  // namespace
}  // namespace dialoguetest
