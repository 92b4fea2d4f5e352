// Widget state changes and the events they raise.
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/content/sprite_atlas_requests.h"
#include "engine/core/field_reader.h"
#include "engine/core/object.h"

namespace engine {

// Keeps widget state and tells listeners when it changes. The notifying setters first drop a value
// equal to the current one, then store, then raise the event, so a handler reading the widget
// already sees the new state. Clicks pass through IsOperable, while setters called by scripts do
// not. Reading a template writes the fields directly and raises no change event.
void Selectable::ReadFields(const FieldReader& f) { interactable_ = f.Bool("interactable", interactable_); }

bool Button::Click() {
  if (!IsOperable()) return false;
  onClick.Invoke();
  return true;
}

float Slider::Clamp(float v) const {
  // The bounds are sorted because std::clamp needs low before high; a range given as 10 to 0 works
  // as 0 to 10.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return whole_numbers_ ? std::round(v) : v;
}

void Slider::SetValue(float value) {
  float v = Clamp(value);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamp(value); }

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  // Fits the old value to the new range: 8 in a range cut to 0 to 5 becomes 5 and raises
  // onValueChanged.
  SetValue(value_);
}

void Slider::ReadFields(const FieldReader& f) {
  Selectable::ReadFields(f);
  min_ = f.Float("minValue", min_);
  max_ = f.Float("maxValue", max_);
  whole_numbers_ = f.Bool("wholeNumbers", whole_numbers_);
  // Read last, as Clamp depends on the three fields above.
  value_ = Clamp(f.Float("value", value_));
}

void Toggle::SetIsOn(bool on) {
  if (on == is_on_) return;
  is_on_ = on;
  onValueChanged.Invoke(is_on_);
}

bool Toggle::Click() {
  if (!IsOperable()) return false;
  SetIsOn(!is_on_);
  return true;
}

void Toggle::ReadFields(const FieldReader& f) {
  Selectable::ReadFields(f);
  is_on_ = f.Bool("isOn", is_on_);
}

void InputField::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  onValueChanged.Invoke(text_);
}

// Raised even when the text is the same as before the edit.
void InputField::EndEdit() { onEndEdit.Invoke(text_); }

void InputField::ReadFields(const FieldReader& f) {
  Selectable::ReadFields(f);
  text_ = f.String("text", text_);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  // Keeps the index within the new list without raising an event: index 4 with three options
  // becomes 2.
  value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetValue(int index) {
  // The empty list is handled apart, since its upper bound of -1 would be below 0, which
  // std::clamp does not allow.
  int v = options_.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(value_);
}

void Dropdown::ReadFields(const FieldReader& f) {
  Selectable::ReadFields(f);
  options_ = f.Strings("options");
  value_ = f.Int("value", value_);
}

void Text::ReadFields(const FieldReader& f) {
  Graphic::ReadFields(f);
  text_ = f.String("text", text_);
  font_size_ = f.Int("fontSize", font_size_);
  color_ = f.Colour("color", color_);
  alignment_ = ReadTextAnchor(f, "alignment", alignment_);
  horizontal_overflow_ = ReadHorizontalWrapMode(f, "horizontalOverflow", horizontal_overflow_);
  vertical_overflow_ = ReadVerticalWrapMode(f, "verticalOverflow", vertical_overflow_);
}

void Image::SetSprite(std::string sprite) {
  sprite_ = std::move(sprite);
  RequestSprite();
}

void Image::RequestSprite() {
  // Dropped first, so the previous sprite does not linger under the new name.
  atlas_sprite_.reset();
  const size_t slash = sprite_.rfind('/');
  // Splits at the last slash: "ui/icons/star" asks atlas "ui/icons" for "star". A name with no
  // slash, or with nothing before or after it, requests nothing.
  if (slash == std::string::npos || slash == 0 || slash + 1 == sprite_.size()) return;
  const std::string wanted = sprite_;
  // The atlas may come later: by then the image may be gone or name another sprite.
  Ref<Image> self = this;
  SpriteAtlasRequests::Request(wanted.substr(0, slash), [self, wanted, slash](std::shared_ptr<SpriteAtlas> atlas) {
    Image* image = self.get();
    if (!image || !atlas || image->sprite_ != wanted) return;
    image->atlas_sprite_ = atlas->GetSprite(wanted.substr(slash + 1));
  });
}

void Image::SetFillAmount(float amount) { fill_amount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::ReadFields(const FieldReader& f) {
  Graphic::ReadFields(f);
  color_ = f.Colour("color", color_);
  fill_amount_ = std::clamp(f.Float("fillAmount", fill_amount_), 0.0f, 1.0f);
  // Only the name is stored here; Awake or SetSprite makes the request.
  sprite_ = f.String("sprite", sprite_);
}

}  // namespace engine
