// Text elements that take their text from the localized table: TextLocalization (interface text)
// and TextLocalization3D (text placed in the world). Each refreshes whenever a table loads while it
// is enabled, and reads the table when it is enabled.
#pragma once

#include <string>

#include "engine/ui/widgets.h"

class LocalizedText : public engine::Text {
 public:
  std::string textID;
  bool isLocalizationEnabled = false;

  // Sets the text to the table's value of textID when localization is enabled.
  void Localize();
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

class TextLocalization : public LocalizedText {
  ENGINE_COMPONENT("TextLocalization")
};

class TextLocalization3D : public LocalizedText {
  ENGINE_COMPONENT("TextLocalization3D")
};
