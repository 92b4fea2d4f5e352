// Interface widgets and their events: buttons, sliders, toggles, text inputs, drop-downs, text and
// images. They hold state and raise events; drawing is not done here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Sprite;

// Base of widgets the player can operate; a widget that is not interactable or not active and
// enabled ignores the player.
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool IsOperable() const { return interactable_ && isActiveAndEnabled(); }
  void ReadFields(const FieldReader& fields) override;

 private:
  bool interactable_ = true;
};

class Button : public Selectable, public PointerClickHandler {
  ENGINE_COMPONENT("Button")

 public:
  Event<> onClick;
  // A player's click: raises onClick when operable; returns whether it did.
  bool Click();
  void OnPointerClick(const PointerEventData&) override { Click(); }
};

class Slider : public Selectable {
  ENGINE_COMPONENT("Slider")

 public:
  Event<float> onValueChanged;
  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Clamps (and rounds with wholeNumbers); raises onValueChanged when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  void SetRange(float min, float max);
  void ReadFields(const FieldReader& fields) override;

 private:
  float Clamp(float v) const;
  float value_ = 0, min_ = 0, max_ = 1;
  bool whole_numbers_ = false;
};

class Toggle : public Selectable, public PointerClickHandler {
  ENGINE_COMPONENT("Toggle")

 public:
  Event<bool> onValueChanged;
  bool isOn() const { return is_on_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { is_on_ = on; }
  // A player's click flips the state when operable.
  bool Click();
  void OnPointerClick(const PointerEventData&) override { Click(); }
  void ReadFields(const FieldReader& fields) override;

 private:
  bool is_on_ = false;
};

class InputField : public Selectable {
  ENGINE_COMPONENT("InputField")

 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  const std::string& text() const { return text_; }
  // Raises onValueChanged when the text changes.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text) { text_ = text; }
  // The player finished editing: raises onEndEdit with the final text.
  void EndEdit();
  void ReadFields(const FieldReader& fields) override;

 private:
  std::string text_;
};

class Dropdown : public Selectable {
  ENGINE_COMPONENT("Dropdown")

 public:
  Event<int> onValueChanged;
  int value() const { return value_; }
  const std::vector<std::string>& options() const { return options_; }
  void SetOptions(std::vector<std::string> options);
  // Clamped to the options; raises onValueChanged when the index changes.
  void SetValue(int index);
  void ReadFields(const FieldReader& fields) override;

 private:
  int value_ = 0;
  std::vector<std::string> options_;
};

// Not a raycast target unless its template or a script makes it one. Laid out centred both ways,
// wrapping at its width and running past its height, unless its template or a script says otherwise.
class Text : public Graphic {
  ENGINE_COMPONENT("Text")

 public:
  Text() : Graphic(/*raycast_target=*/false) {}
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  int fontSize() const { return font_size_; }
  void SetFontSize(int size) { font_size_ = size; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
  HorizontalWrapMode horizontalOverflow() const { return horizontal_overflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { horizontal_overflow_ = mode; }
  VerticalWrapMode verticalOverflow() const { return vertical_overflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode) { vertical_overflow_ = mode; }
  void ReadFields(const FieldReader& fields) override;

 private:
  std::string text_;
  int font_size_ = 14;
  Color color_;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  HorizontalWrapMode horizontal_overflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_overflow_ = VerticalWrapMode::Overflow;
};

// A raycast target unless its template or a script says otherwise. Its sprite is a name: a name
// "<atlas>/<sprite>" stands for that sprite of the sprite atlas of that name, asked of the content
// systems (engine/content/sprite_atlas_requests.h) when the image wakes and whenever a script names
// another sprite; it draws once delivered.
class Image : public Graphic {
  ENGINE_COMPONENT("Image")

 public:
  Image() : Graphic(/*raycast_target=*/true) {}
  void Awake() override { RequestSprite(); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Fill amount 0..1 (progress bars).
  float fillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount);
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite);
  // The atlas sprite the name stands for, once delivered; nullptr before, or for other names.
  const std::shared_ptr<const Sprite>& atlasSprite() const { return atlas_sprite_; }
  void ReadFields(const FieldReader& fields) override;

 private:
  void RequestSprite();

  Color color_;
  float fill_amount_ = 1;
  std::string sprite_;
  std::shared_ptr<const Sprite> atlas_sprite_;
};

}  // namespace engine
