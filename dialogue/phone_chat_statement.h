// PhoneChatStatement: a phone-chat line with its speaker, avatar, localization keys and the data of
// the special lines (wait markers and awards) the presentation shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/dialogue/statement.h"

namespace engine {
class GraphFields;
}

class PhoneChatStatement : public engine::Statement {
 public:
  // Process-wide: while set, wait tasks end at once. Lives until a script changes it.
  static bool IsNoteData;

  PhoneChatStatement() = default;
  explicit PhoneChatStatement(std::string text) : Statement(std::move(text)) {}

  std::shared_ptr<engine::Statement> Clone() const override { return std::make_shared<PhoneChatStatement>(*this); }

  // Five decimal digits, each uniform in 1..8 from the engine's random source: 11111 to 88888.
  static int GetUid();
  // Takes the localized text and name when localization is on (dialogue_localization.h).
  void Localize();
  // Reads the stored fields: "uid", "name", "head", "autoFiniash", "isLocalizationEnabled", "nameID",
  // "textID", and the plain statement's "text", "audio", "meta".
  void ReadFields(engine::GraphFields& fields);

  int _id = 0;
  std::string _name;
  std::string _head;
  bool _autoFiniash = false;
  bool _isLocalizationEnabled = false;
  std::string _nameID;
  std::string _textID;
  int _specialType = 0;  // 0 a chat line, 1 a wait marker, 2 an award
  std::vector<std::string> _happens;
  std::vector<std::string> _parameters;
};
