// Statements: what a dialogue node says (text, audio clip key, meta string).
//
// Texts may name blackboard variables in square brackets: "Hello [playerName]!" shows the variable's
// value (BlackboardValueText). A name the blackboard does not have, and a bracket without its closing
// partner, stay as written. Replacement is one pass: a value that itself holds brackets is not read again.
#pragma once

#include <memory>
#include <string>

#include "engine/dialogue/blackboard.h"

namespace engine {

// text with each [name] of a variable of the blackboard replaced by the variable's value.
std::string ReplaceBlackboardVariables(const std::string& text, const Blackboard* blackboard);

class Statement {
 public:
  Statement() = default;
  explicit Statement(std::string text, std::string audio = {}, std::string meta = {})
      : text(std::move(text)), audio(std::move(audio)), meta(std::move(meta)) {}
  virtual ~Statement() = default;

  // A copy of the same kind (framework statements carry more fields).
  virtual std::shared_ptr<Statement> Clone() const { return std::make_shared<Statement>(*this); }
  // A copy whose text has the blackboard's variables replaced.
  std::shared_ptr<Statement> BlackboardReplace(const Blackboard* blackboard) const;

  std::string text;
  std::string audio;  // content key of the clip; "" for none
  std::string meta;
};

}  // namespace engine
