// Where the phone-chat statements take their localized texts from. The localized text table lives
// above this layer (boot's LocalizationManager), so the layer that owns it installs the lookup; with
// none installed, Localize leaves texts as authored.
#pragma once

#include <functional>
#include <string>

namespace Common::Utils {

using DialogueTextLookup = std::function<std::string(const std::string& textID)>;

// Replaces the lookup; an empty one clears it.
void SetDialogueTextLookup(DialogueTextLookup lookup);

// The statement kinds' Localize: only when enabled, text takes textID's value when textID is set
// (not ""), then name takes nameID's value when nameID is set.
void LocalizeStatementTexts(bool enabled, const std::string& textID, const std::string& nameID, std::string& text,
                            std::string& name);

}  // namespace Common::Utils
