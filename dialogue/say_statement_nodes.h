// The two phone-chat say nodes: each localizes its statement, sends the blackboard-replaced copy as a
// subtitles request for its actor and waits; when the presentation completes the line the node
// succeeds and the tree continues at connection 0.
#pragma once

#include <memory>

#include "dialogue/phone_chat_statement.h"
#include "dialogue/talk_statement.h"
#include "engine/dialogue/builtin_nodes.h"
#include "engine/dialogue/dt_node.h"
#include "engine/dialogue/graph_fields.h"
#include "engine/dialogue/statement.h"

template <typename StatementT>
class SayStatementNode : public engine::DTNode {
 public:
  bool requireActorSelection() const override { return true; }
  void ReadFields(engine::GraphFields& fields) override {
    fields.ReadObject("statement", [this](engine::GraphFields& f) { statement->ReadFields(f); });
  }

  std::shared_ptr<StatementT> statement;

 protected:
  explicit SayStatementNode(const char* defaultText) : statement(std::make_shared<StatementT>(defaultText)) {}

  engine::NodeStatus OnExecute(engine::GameObject*, engine::Blackboard* blackboard) override {
    // Localizing changes the stored statement: the authored keys are read again on every visit.
    statement->Localize();
    engine::SayThenContinue(*this, statement->BlackboardReplace(blackboard), 0);
    return engine::NodeStatus::Running;
  }
};

class StatementNodeLocalization : public SayStatementNode<PhoneChatStatement> {
 public:
  static constexpr const char* kTypeName = "StatementNodeLocalization";
  static constexpr const char* kDisplayName = "Phone Chat";
  StatementNodeLocalization() : SayStatementNode("This is a dialogue text") {}
  const char* typeName() const override { return kTypeName; }
};

class StatementTalk : public SayStatementNode<TalkStatement> {
 public:
  static constexpr const char* kTypeName = "StatementTalk";
  static constexpr const char* kDisplayName = "UITalk";
  StatementTalk() : SayStatementNode("This is a uitalk text") {}
  const char* typeName() const override { return kTypeName; }
};
