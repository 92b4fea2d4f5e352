// The dialogue graph format: what it refuses (one table of faults) and what it reads.
#include <gtest/gtest.h>

#include <string>

#include "engine/dialogue/builtin_nodes.h"
#include "engine/dialogue/graph_json.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks the reader of dialogue graphs from both sides. Each Fault pairs a broken graph with a
// piece of the message it must produce, and the parameterized test runs once per pair, expecting a
// failed parse with the invalid_data code. A separate test reads one good graph and walks the
// resulting tree: its name, start, connections and blackboard variables.
struct Fault {
  const char* graph;
  const char* reason;  // a part of the failure's message
};

class GraphFaultTest : public testsupport::EngineTest, public ::testing::WithParamInterface<Fault> {};

// Only part of the message is matched, so the wording around it may change, but the reason must
// still say where the fault is, such as the node index or the option.
TEST_P(GraphFaultTest, IsRefusedWithItsReason) {
  auto parsed = engine::ParseDialogueGraph(GetParam().graph);
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.status().code(), engine::StatusCode::invalid_data);
  EXPECT_NE(parsed.status().message().find(GetParam().reason), std::string::npos) << parsed.status().message();
}

// Each graph is meant to reach one particular check, so the rest of it has to be acceptable: the
// blackboard rows carry a plain StatementNode to get past the rule of at least one node, and the
// row with next [0, 0] names a real node twice so that only the number of connections is wrong.
INSTANTIATE_TEST_SUITE_P(
    Faults, GraphFaultTest,
    ::testing::Values(
        Fault{"{\"nodes\": [", "bad JSON"}, Fault{"[1]", "must be an object"},
        Fault{"{\"nodes\": []}", "at least one node"},
        Fault{R"({"nodes": [{"type": "NoSuchNode"}]})", "node 0: unknown node type \"NoSuchNode\""},
        Fault{R"({"nodes": [{"next": [0]}]})", "node 0: needs a \"type\""},
        Fault{R"({"nodes": [{"type": "StatementNode", "next": [3]}]})", "\"next\" names no node"},
        Fault{R"({"nodes": [{"type": "StatementNode", "next": [0, 0]}]})", "2 connections, at most 1"},
        Fault{R"({"nodes": [{"type": "StatementNode", "statement": {"text": 5}}]})",
              "node 0 (StatementNode) statement: field 'text' must be a string"},
        Fault{R"({"nodes": [{"type": "ProbabilitySelector", "options": [{"weight": "x"}]}]})",
              "options[0]: field 'weight' must be a number"},
        Fault{R"({"nodes": [{"type": "ProbabilitySelector", "options": [{"weight": {"var": 3}}]}]})",
              "\"var\" must be a variable name"},
        Fault{R"({"nodes": [{"type": "ProbabilitySelector", "options": [{"condition": {"type": "Nope"}}]}]})",
              "unknown condition task type \"Nope\""},
        Fault{R"({"nodes": [{"type": "ActionNode", "action": {"type": "CheckBoolean"}}]})",
              "unknown action task type \"CheckBoolean\""},
        Fault{R"({"start": 2, "nodes": [{"type": "StatementNode"}]})", "\"start\" names no node"},
        Fault{R"({"blackboard": {"v": {"type": "colour", "value": 1}}, "nodes": [{"type": "StatementNode"}]})",
              "blackboard variable 'v': unknown type \"colour\""},
        Fault{R"({"blackboard": {"v": {"type": "vector3", "value": [1, 2]}}, "nodes": [{"type": "StatementNode"}]})",
              "a vector3 is [x, y, z]"},
        Fault{R"({"blackboard": {"v": [1, 2]}, "nodes": [{"type": "StatementNode"}]})", "a list of strings"},
        Fault{R"({"blackboard": {"v": null}, "nodes": [{"type": "StatementNode"}]})", "not a value"}));

TEST(DialogueGraphTest, ReadsNodesConnectionsAndTypedVariables) {
  // This test does not use the engine fixture, so it makes its own engine, which lives until the
  // end of the test.
  engine::Engine engine;
  auto parsed = engine::ParseDialogueGraph(R"({
    "name": "Chat", "start": 1,
    "blackboard": {"flag": true, "gold": 3, "ratio": 0.5, "whole": {"type": "float", "value": 2},
                   "who": "Ann", "tags": ["a", "b"], "spot": {"type": "vector3", "value": [1, 2, 3]}},
    "nodes": [
      {"type": "StatementNode", "actor": "Mia", "statement": {"text": "Hi", "meta": "m"}},
      {"type": "ProbabilitySelector", "options": [{"weight": {"var": "ratio", "value": 7}}], "next": [0, 0]}
    ]})");
  ASSERT_TRUE(parsed) << parsed.status().message();
  // Refers into the parsed result, which must stay alive as long as the tree is used.
  const engine::DialogueTree& tree = **parsed;
  EXPECT_EQ(tree.name, "Chat");
  EXPECT_EQ(tree.startIndex(), 1);
  ASSERT_EQ(tree.nodes().size(), 2u);
  EXPECT_EQ(tree.nodes()[0]->actorName(), "Mia");
  EXPECT_EQ(tree.nodes()[1]->outConnections().size(), 2u);
  // Both entries of next [0, 0] point at node 0, and each counts as a connection of its own.
  EXPECT_EQ(tree.nodes()[0]->inConnections().size(), 2u);
  // The cast is unchecked; it holds because node 1 is declared as a ProbabilitySelector in the
  // JSON above.
  auto& selector = static_cast<engine::ProbabilitySelector&>(*tree.nodes()[1]);
  EXPECT_EQ(selector.options.at(0).weight.variableName(), "ratio");
  // Without a blackboard the variable cannot be looked up, so the weight falls back to its own
  // value, 7, and not to the 0.5 stored under ratio.
  EXPECT_FLOAT_EQ(selector.options.at(0).weight.Get(nullptr), 7);

  const engine::Blackboard& bb = *tree.blackboard();
  // Plain JSON values get their kind from their form, so 3 is an int and 0.5 a float. A whole
  // number meant as a float, or a vector, needs the form with type and value, since a bare list is
  // read as strings.
  const char* expected[][2] = {{"flag", "bool"}, {"gold", "int"},       {"ratio", "float"},  {"whole", "float"},
                               {"who", "string"}, {"tags", "strings"}, {"spot", "vector3"}};
  for (const auto& [name, kind] : expected) {
    // Stops the test on a missing variable, because the next line dereferences it.
    ASSERT_TRUE(bb.GetVariable(name)) << name;
    EXPECT_STREQ(engine::BlackboardKindName(bb.GetVariable(name)->value()), kind) << name;
  }
  EXPECT_EQ(engine::BlackboardValueText(bb.GetVariable("spot")->value()), "(1, 2, 3)");
  EXPECT_EQ(engine::BlackboardValueText(bb.GetVariable("tags")->value()), "a, b");
}

}  // namespace
