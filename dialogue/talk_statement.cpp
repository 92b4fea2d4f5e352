/*
 * Reads a talk line's fields from the graph and localizes its text and speaker name in place, so
 * Localize must run before a copy of the line is sent.
 */
#include "dialogue/talk_statement.h"

#include "dialogue/dialogue_localization.h"
#include "engine/dialogue/builtin_nodes.h"
#include "engine/dialogue/graph_fields.h"

void TalkStatement::Localize() {
  Common::Utils::LocalizeStatementTexts(_isLocalizationEnabled, _textID, _nameID, text, _name);
}

void TalkStatement::ReadFields(engine::GraphFields& fields) {
  engine::ReadStatementFields(fields, *this);
  fields.Read("head", _head);
  fields.Read("name", _name);
  fields.Read("isLocalizationEnabled", _isLocalizationEnabled);
  fields.Read("nameID", _nameID);
  fields.Read("textID", _textID);
}
