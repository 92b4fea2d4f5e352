/*
 * Creates statement ids, reads a statement's authored fields and swaps in its localized texts.
 */
#include "dialogue/phone_chat_statement.h"

#include "dialogue/dialogue_localization.h"
#include "engine/core/engine.h"
#include "engine/dialogue/builtin_nodes.h"
#include "engine/dialogue/graph_fields.h"

bool PhoneChatStatement::IsNoteData = false;

int PhoneChatStatement::GetUid() {
  engine::Random& random = engine::Engine::Current().random();
  int uid = 0;
  // Draws of 3, 1, 8, 2, 5 build 3, 31, 318, 3182, 31825. Ids can repeat: there are 8^5 = 32768 of
  // them and no check against earlier ones.
  for (int digit = 0; digit < 5; ++digit) uid = uid * 10 + random.Range(1, 9);
  return uid;
}

void PhoneChatStatement::Localize() {
  Common::Utils::LocalizeStatementTexts(_isLocalizationEnabled, _textID, _nameID, text, _name);
}

void PhoneChatStatement::ReadFields(engine::GraphFields& fields) {
  engine::ReadStatementFields(fields, *this);
  fields.Read("uid", _id);
  fields.Read("name", _name);
  fields.Read("head", _head);
  fields.Read("autoFiniash", _autoFiniash);
  fields.Read("isLocalizationEnabled", _isLocalizationEnabled);
  fields.Read("nameID", _nameID);
  fields.Read("textID", _textID);
}
