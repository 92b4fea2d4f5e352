// Localized text elements.
#include "boot/text_localization.h"

#include "boot/localization_manager.h"
#include "engine/core/field_reader.h"

// Keeps a text element in step with the localization table by subscribing to its refresh event
// while enabled.
void LocalizedText::Localize() {
  if (isLocalizationEnabled) SetText(LocalizationManager::Instance()->GetValue(textID));
}

void LocalizedText::ReadFields(const engine::FieldReader& fields) {
  engine::Text::ReadFields(fields);
  textID = fields.String("textID", textID);
  isLocalizationEnabled = fields.Bool("isLocalizationEnabled", isLocalizationEnabled);
}

void LocalizedText::OnEnable() {
  engine::Text::OnEnable();
  listener_ = LocalizationManager::Localizers.AddListener([this] { Localize(); });
  // Catches up with a table that was loaded while this element was not subscribed.
  Localize();
}

void LocalizedText::OnDisable() {
  engine::Text::OnDisable();
  // The listener captures this, so it must not outlive the element.
  LocalizationManager::Localizers.RemoveListener(listener_);
  listener_ = 0;
}
