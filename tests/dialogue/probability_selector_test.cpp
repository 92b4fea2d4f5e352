// The weighted random branch: seeded draws over the weights, all weights 0, a replayed record and a
// record outside the connections, with real Lua handlers answering the script events.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/random.h"
#include "tests/dialogue/dialogue_fixture.h"

namespace dialoguetest {
namespace {

// A selector (uid 42) over three lines; option weights and conditions as given.
std::string SelectorGraph(const std::string& options) {
  return R"({"blackboard": {"no": false}, "nodes": [
    {"type": "PhoneChatProbabilitySelector", "uid": 42, "options": )" + options + R"(, "next": [1, 2, 3]},
    )" + Say("A") + ",\n" + Say("B") + ",\n" + Say("C") + "]}";
}

class ProbabilitySelectorTest : public DialogueTest {};

TEST_F(ProbabilitySelectorTest, WeightsOneThreeZeroFollowTheSeededDraw) {
  Run(R"(answer.EVENT_SAVE_PROBABILITY_SELECTOR = function(node) saved = node.uid .. ":" .. node.recordId end)");
  const std::string graph = SelectorGraph(R"([{"weight": 1}, {"weight": 3}, {"weight": 0}])");
  int picked[3] = {0, 0, 0};
  for (int seed = 1; seed <= 200; ++seed) {
    engine::Random probe;
    probe.InitState(seed);
    const float r = probe.Range(0.0f, 4.0f);  // the draw the selector makes: [0, total]
    engine_->random().InitState(seed);
    Run("said = {}");
    Start(graph);
    const std::string expected = r <= 1 ? "A" : "B";
    ASSERT_EQ(Said(), expected) << "seed " << seed << " r " << r;
    ASSERT_EQ(Str("saved"), std::string("42:") + (r <= 1 ? "0" : "1"));
    ++picked[r <= 1 ? 0 : 1];
  }
  EXPECT_GT(picked[0], 0);
  EXPECT_GT(picked[1], picked[0]);
  EXPECT_EQ(Events().find("EVENT_CHECK_PROBABILITY_SELECTOR"), 0u);
}

TEST_F(ProbabilitySelectorTest, AllWeightsZeroPickTheFirstPassingOption) {
  Start(SelectorGraph(R"([{"weight": 0, "condition": {"type": "CheckBoolean", "valueA": {"var": "no"}}},
                          {"weight": 0}, {"weight": 0}])"));
  EXPECT_EQ(Said(), "B");
  EXPECT_EQ(Events(), "EVENT_CHECK_PROBABILITY_SELECTOR|EVENT_SAVE_PROBABILITY_SELECTOR");
}

TEST_F(ProbabilitySelectorTest, NoPassingOptionFailsAfterTheCheckEventOnly) {
  const std::string never = R"({"condition": {"type": "CheckBoolean", "valueA": {"var": "no"}}})";
  Start(SelectorGraph("[" + never + "," + never + "," + never + "]"));
  EXPECT_EQ(Said(), "finished");
  EXPECT_EQ(Events(), "EVENT_CHECK_PROBABILITY_SELECTOR");
  EXPECT_EQ(tree_->lastResult(), false);
}

TEST_F(ProbabilitySelectorTest, ARecordedOutcomeReplaysWithoutConditionsDrawOrSave) {
  Run(R"(answer.EVENT_CHECK_PROBABILITY_SELECTOR = function(node)
           if node.uid == 42 then seen = node.recordId; node.recordId = 2 end
         end)");
  // The boss check would send its own event if the options' conditions were consulted.
  Start(SelectorGraph(R"([{"condition": {"type": "PhoneChatBossCheckTask"}}, {"weight": 5}, {"weight": 0}])"));
  EXPECT_EQ(Str("seen"), "-1");
  EXPECT_EQ(Said(), "C");
  EXPECT_EQ(Events(), "EVENT_CHECK_PROBABILITY_SELECTOR");
}

TEST_F(ProbabilitySelectorTest, ARecordOutsideTheConnectionsIsRefusedAndStopsTheTree) {
  Run(R"(answer.EVENT_CHECK_PROBABILITY_SELECTOR = function(node) node.recordId = 3 end)");
  Start(SelectorGraph("[]"));
  EXPECT_EQ(Said(), "finished");
  EXPECT_EQ(tree_->lastResult(), false);
  auto errors = log_->Messages(engine::LogKind::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("recorded branch 3 is not one of its 3 connections"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace dialoguetest
