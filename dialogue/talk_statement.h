// TalkStatement: a line of the interface talk view, with speaker, avatar and localization keys.
#pragma once

#include <memory>
#include <string>

#include "engine/dialogue/statement.h"

namespace engine {
class GraphFields;
}

class TalkStatement : public engine::Statement {
 public:
  TalkStatement() = default;
  explicit TalkStatement(std::string text, std::string audio = {}, std::string meta = {})
      : Statement(std::move(text), std::move(audio), std::move(meta)) {}

  std::shared_ptr<engine::Statement> Clone() const override { return std::make_shared<TalkStatement>(*this); }
  // Its text form is its text.
  const std::string& ToString() const { return text; }

  void Localize();
  // Reads "head", "name", "isLocalizationEnabled", "nameID", "textID", "text", "audio", "meta".
  void ReadFields(engine::GraphFields& fields);

  std::string _head;
  std::string _name;
  bool _isLocalizationEnabled = false;
  std::string _nameID;
  std::string _textID;
};
