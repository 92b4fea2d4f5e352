// Running dialogue trees: requests, continuing, the end of a branch, loops without a wait, action
// tasks counting game time in the frame, and the controller from an object template.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/object_template.h"
#include "engine/core/component_registry.h"
#include "engine/dialogue/dialogue_events.h"
#include "engine/dialogue/dialogue_tree_controller.h"
#include "engine/dialogue/dialogue_types.h"
#include "engine/dialogue/graph_fields.h"
#include "engine/dialogue/graph_json.h"
#include "tests/support/engine_fixture.h"

namespace {

// An action that ends after `seconds` of its elapsed time.
class TimedAction : public engine::ActionTask {
 public:
  // The same name stands as the action's type in the JSON of the timing test; the two must match
  // for the graph to load.
  static constexpr const char* kTypeName = "TestTimedAction";
  const char* typeName() const override { return kTypeName; }
  void ReadFields(engine::GraphFields& fields) override { fields.Read("seconds", seconds); }
  float seconds = 0;

 protected:
  // Runs until EndAction is called, so a longer time simply leaves the action waiting for another
  // update.
  void OnUpdate() override {
    if (elapsedTime() >= seconds) EndAction(true);
  }
};

class DialogueRunnerTest : public testsupport::EngineTest {
 protected:
  // Registers the action before any test loads a graph that names it. The listeners take the place
  // of a dialogue window: they note each line and keep its request until the test answers it.
  DialogueRunnerTest() {
    engine::DialogueTypes::RegisterAction<TimedAction>();
    auto& events = engine::DialogueEvents::Current();
    events.OnSubtitlesRequest.AddListener([this](std::shared_ptr<engine::SubtitlesRequestInfo> r) {
      said_.push_back(r->statement->text);
      pending_ = r;
    });
    events.OnDialogueFinished.AddListener([this](std::shared_ptr<engine::DialogueTree> t) {
      // The result is dereferenced unchecked, so it must be set before the finished event is
      // raised.
      finished_.push_back(*t->lastResult());
    });
  }
  std::shared_ptr<engine::DialogueTree> Load(const char* json) {
    auto parsed = engine::ParseDialogueGraph(json);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. On failure an empty tree lets the test go on to report.
    EXPECT_TRUE(parsed) << parsed.status().message();
    return parsed ? *parsed : std::make_shared<engine::DialogueTree>();
  }
  void Answer() {
    // Cleared before Continue, which may ask for the next line at once and set pending_ again;
    // clearing it afterwards would lose that new request.
    auto request = std::exchange(pending_, nullptr);
    ASSERT_TRUE(request);
    request->Continue();
  }

  std::vector<std::string> said_;
  std::vector<bool> finished_;
  std::shared_ptr<engine::SubtitlesRequestInfo> pending_;
};

TEST_F(DialogueRunnerTest, SaysEachLineAfterTheLastIsAnsweredAndFinishesAtTheBranchEnd) {
  auto tree = Load(R"({"blackboard": {"who": "Ann"}, "nodes": [
    {"type": "StatementNode", "statement": {"text": "Hi [who]"}, "next": [1]},
    {"type": "StatementNode", "statement": {"text": "Bye"}}]})");
  auto* agent = engine::GameObject::Create("Agent");
  tree->StartGraph(agent);
  EXPECT_EQ(said_, std::vector<std::string>{"Hi Ann"});
  // Kept aside because Answer empties pending_, and the test wants to answer this request a second
  // time.
  auto first = pending_;
  Answer();
  first->Continue();  // a second answer to the same line does nothing
  EXPECT_EQ(said_, (std::vector<std::string>{"Hi Ann", "Bye"}));
  // The second line is still unanswered, so a repeated answer that leaked through to it would have
  // ended the tree here.
  EXPECT_TRUE(tree->isRunning());
  Answer();
  EXPECT_FALSE(tree->isRunning());
  EXPECT_EQ(finished_, std::vector<bool>{true});
}

TEST_F(DialogueRunnerTest, ALoopWithoutAWaitIsStoppedWithFailure) {
  // The selector's only connection leads back to itself and nothing in it waits, so StartGraph
  // could only return if the runner breaks the loop.
  auto tree = Load(R"({"nodes": [{"type": "ProbabilitySelector", "next": [0]}]})");
  tree->StartGraph(nullptr);
  EXPECT_FALSE(tree->isRunning());
  EXPECT_EQ(finished_, std::vector<bool>{false});
  EXPECT_EQ(log_->Messages(engine::LogKind::Error).size(), 1u);
}

TEST_F(DialogueRunnerTest, ActionTasksCountScaledGameTimeOncePerFrame) {
  auto tree = Load(R"({"nodes": [
    {"type": "ActionNode", "action": {"type": "TestTimedAction", "seconds": 0.09}, "next": [1]},
    {"type": "StatementNode", "statement": {"text": "after"}}]})");
  tree->StartGraph(nullptr);
  // Four frames make 0.08 s, just short of 0.09 s. Counting twice per frame would reach 0.16 s and
  // say the line too early.
  Step(4, 0.02f);
  EXPECT_TRUE(said_.empty());
  engine_->time().timeScale = 0;
  // At scale 0 these ten frames add nothing; in unscaled time they would add 0.2 s and end the
  // action.
  Step(10, 0.02f);
  EXPECT_TRUE(said_.empty());
  engine_->time().timeScale = 1;
  // One more frame brings the total to 0.10 s, and the line is spoken in the same step in which
  // the action ends.
  Step(1, 0.02f);
  EXPECT_EQ(said_, std::vector<std::string>{"after"});
}

TEST_F(DialogueRunnerTest, ControllerStartsTheInlineGraphOfItsTemplate) {
  // The template names the component by type, so it has to be registered before the template is
  // used.
  engine::ComponentRegistry::Register<engine::DialogueTreeController>();
  auto world = engine::ObjectTemplate::Parse(R"({"name": "Npc", "components": [{"type": "DialogueTreeController",
      "graph": {"nodes": [{"type": "StatementNode", "statement": {"text": "from template"}}]}}]})");
  ASSERT_TRUE(world) << world.message();
  auto* npc = (*world)->Instantiate();
  auto* controller = npc->GetComponent<engine::DialogueTreeController>();
  ASSERT_TRUE(controller && controller->graph());
  controller->StartDialogue();
  EXPECT_EQ(said_, std::vector<std::string>{"from template"});
  EXPECT_EQ(pending_->actor.get(), npc);  // no actor named: the agent speaks
  EXPECT_FALSE(controller->LoadGraph("{}"));
  EXPECT_TRUE(controller->isRunning());  // a bad graph keeps the one there
}

}  // namespace
