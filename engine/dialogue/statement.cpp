/*
 * Fills blackboard values into statement text wherever a variable's name stands in square
 * brackets.
 */
#include "engine/dialogue/statement.h"

namespace engine {

std::string ReplaceBlackboardVariables(const std::string& text, const Blackboard* blackboard) {
  std::string result;
  result.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t open = text.find('[', pos);
    std::size_t close = open == std::string::npos ? std::string::npos : text.find(']', open + 1);
    // An opening bracket that is not closed ends the search; the rest is copied unchanged below.
    if (close == std::string::npos) break;
    // The innermost opening bracket before the closing one names the variable: "[[x]" is "[" + x.
    open = text.rfind('[', close);
    result.append(text, pos, open - pos);
    auto variable = blackboard ? blackboard->GetVariable(text.substr(open + 1, close - open - 1)) : nullptr;
    if (variable) {
      result += BlackboardValueText(variable->value());
    } else {
      // An unknown name keeps its brackets, as does every name when there is no blackboard.
      result.append(text, open, close - open + 1);
    }
    // Moves on in the source text, so brackets inside an inserted value are not expanded again.
    pos = close + 1;
  }
  if (pos < text.size()) result.append(text, pos, std::string::npos);
  return result;
}

std::shared_ptr<Statement> Statement::BlackboardReplace(const Blackboard* blackboard) const {
  auto copy = Clone();
  copy->text = ReplaceBlackboardVariables(text, blackboard);
  return copy;
}

}  // namespace engine
