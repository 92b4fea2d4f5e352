/*
 * Keeps one process-wide text lookup and applies it to a statement's text and name, overwriting
 * the authored strings in place.
 */
#include "dialogue/dialogue_localization.h"

namespace Common::Utils {

namespace {
// The function-local static is built on first use, so installing a lookup does not depend on
// static initialization order.
DialogueTextLookup& Lookup() {
  static DialogueTextLookup lookup;
  return lookup;
}
}  // namespace

void SetDialogueTextLookup(DialogueTextLookup lookup) { Lookup() = std::move(lookup); }

void LocalizeStatementTexts(bool enabled, const std::string& textID, const std::string& nameID, std::string& text,
                            std::string& name) {
  const DialogueTextLookup& lookup = Lookup();
  if (!enabled || !lookup) return;
  if (!textID.empty()) text = lookup(textID);
  if (!nameID.empty()) name = lookup(nameID);
}

}  // namespace Common::Utils
