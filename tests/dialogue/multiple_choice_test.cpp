// The phone-chat multiple-choice node: conditional choices keep their indices, saySelection, the
// show-last-statement flag, and the two failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/dialogue/dialogue_fixture.h"

namespace dialoguetest {
namespace {

// A choice node (node 0) with choices "one" (needs `gate`), "two [who]" and "three", leading to lines
// "to 0", "to 1", "to 2".
std::string ChoiceGraph(bool saySelection) {
  // Choice i leads to node i + 1, whose line is "to i", so the line that is said names the index
  // that was followed.
  return std::string(R"({"blackboard": {"gate": false, "who": "Ann"}, "nodes": [
    {"type": "PhoneChatMultipleChoiceNode", "availableTime": 3, "saySelection": )") +
         (saySelection ? "true" : "false") + R"(, "availableChoices": [
       {"statement": {"text": "one"}, "condition": {"type": "CheckBoolean", "valueA": {"var": "gate"}}},
       {"statement": {"text": "two [who]"}},
       {"statement": {"text": "three"}}], "next": [1, 2, 3]},
    )" + Say("to 0") + ",\n" + Say("to 1") + ",\n" + Say("to 2") + "]}";
}

class MultipleChoiceTest : public DialogueTest {};

TEST_F(MultipleChoiceTest, AFailingChoiceIsLeftOutAndTheOthersKeepTheirIndices) {
  Start(ChoiceGraph(false));
  // gate is false, so choice 0 drops out; the other two keep 1 and 2 instead of being renumbered
  // from 0.
  EXPECT_EQ(Said(), "choose 1=two Ann,2=three");
  EXPECT_EQ(Str("choice.availableTime"), "3.0");
  EXPECT_EQ(Str("choice.showLastStatement"), "false");
  Run("choice:SelectOption(2) choice:SelectOption(1)");  // only the first selection counts
  EXPECT_EQ(Said(), "choose 1=two Ann,2=three|to 2");
}

TEST_F(MultipleChoiceTest, SaySelectionShowsTheChosenLineBeforeContinuing) {
  Start(ChoiceGraph(true));
  Run("choice:SelectOption(1)");
  // The chosen statement goes out as a subtitles request of its own, with [who] already replaced,
  // and the branch is not followed until that request is continued.
  EXPECT_EQ(Said(), "choose 1=two Ann,2=three|two Ann");
  Run("line:Continue()");
  EXPECT_EQ(Said(), "choose 1=two Ann,2=three|two Ann|to 1");
}

TEST_F(MultipleChoiceTest, ShowsTheLastStatementOnlyAfterThePlainStatementNode) {
  // The choice's one connection leads back to itself. It is there because a choice node without
  // connections is an error; nothing is selected here, so it is not followed.
  const char* kGraph = R"({"nodes": [
    {"type": "%s", "statement": {"text": "before"}, "next": [1]},
    {"type": "PhoneChatMultipleChoiceNode", "availableChoices": [{"statement": {"text": "ok"}}], "next": [1]}]})";
  for (const auto& [kind, expected] : {std::pair{"StatementNode", "true"}, std::pair{"StatementNodeLocalization", "false"},
                                       std::pair{"StatementTalk", "false"}}) {
    char graph[512];
    std::snprintf(graph, sizeof graph, kGraph, kind);
    Start(graph);
    // Continuing the first line brings the tree to the choice node, whose request sets the global
    // choice read below.
    Run("line:Continue()");
    EXPECT_EQ(Str("choice.showLastStatement"), expected) << kind;
  }
}

TEST_F(MultipleChoiceTest, NoAvailableChoiceStopsTheTreeWithFailure) {
  // The node has a connection, so the failure comes from the false gate and not from a missing
  // branch.
  Start(R"({"blackboard": {"gate": false}, "nodes": [{"type": "PhoneChatMultipleChoiceNode", "availableChoices": [
    {"statement": {"text": "one"}, "condition": {"type": "CheckBoolean", "valueA": {"var": "gate"}}}], "next": [0]}]})");
  EXPECT_EQ(Said(), "finished");
  EXPECT_EQ(tree_->lastResult(), false);
}

TEST_F(MultipleChoiceTest, NoConnectionsIsAnErrorLoggedUnderExecution) {
  // The choice has no condition and would pass; only the absent "next" makes this fail.
  Start(R"({"nodes": [{"type": "PhoneChatMultipleChoiceNode", "availableChoices": [{"statement": {"text": "x"}}]}]})");
  // The fixture's tree_ keeps the finished tree alive, so the node's status can still be read.
  EXPECT_EQ(tree_->nodes()[0]->status(), engine::NodeStatus::Error);
  EXPECT_EQ(log_->Messages(engine::LogKind::Error),
            std::vector<std::string>{"[Execution] There are no connections to the Multiple Choice Node!"});
  EXPECT_EQ(Said(), "finished");
}

TEST_F(MultipleChoiceTest, TheBossCheckAsksTheScriptsDuringTheCheck) {
  // The handler runs while the condition is being checked, so the bossInScene it writes decides
  // that same check: true for boss 7, false for boss 8.
  Run(R"(answer.EVENT_CHECK_BOSS_IN_SCENCE = function(task)
           asked = task.uid .. "/" .. task.bossId
           task.bossInScene = task.bossId == 7
         end)");
  Start(R"({"nodes": [{"type": "PhoneChatMultipleChoiceNode", "availableChoices": [
      {"statement": {"text": "boss 7"}, "condition": {"type": "PhoneChatBossCheckTask", "uid": 1, "bossId": 7}},
      {"statement": {"text": "boss 8"}, "condition": {"type": "PhoneChatBossCheckTask", "uid": 2, "bossId": 8}}],
    "next": [0, 0]}]})");
  EXPECT_EQ(Said(), "choose 0=boss 7");
  // Each check overwrites asked, so this value shows that the second choice was asked about last,
  // with its own uid and boss.
  EXPECT_EQ(Str("asked"), "2/8");
}

}  // namespace
}  // namespace dialoguetest
