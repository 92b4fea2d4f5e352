// Script surface of interface elements: engine.Canvas, the widgets and their events, Text and Image.
#include "engine/lua/bindings/engine_bindings.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"

namespace engine::lua::bindings {

void RegisterEngineUiApi(engine::lua::Registry& registry) {
  using engine::Component;

  registry.Class<engine::Canvas>("engine.Canvas")
      .Base<Component>()
      .Property("sortingOrder", &engine::Canvas::sortingOrder, &engine::Canvas::SetSortingOrder)
      .Doc("the canvas's drawing order among canvases (stored; nothing is drawn headless)");
  registry.Class<engine::CanvasScaler>("engine.CanvasScaler")
      .Base<Component>()
      .Getter("scaleFactor", &engine::CanvasScaler::scaleFactor)
      .Doc("screen pixels per canvas unit, from the reference resolution and the width-or-height match");

  using engine::Selectable;
  registry.Class<Selectable>("engine.Selectable")
      .Base<Component>()
      .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
      .Doc("false makes the widget ignore the player (Click does nothing)");

  using engine::Button;
  registry.Class<Button>("engine.Button")
      .Base<Selectable>()
      .Event("onClick", &Button::onClick)
      .Doc("raised by a click on an operable button; listeners get no arguments")
      .Method("Click", &Button::Click)
      .Doc("a player's click: raises onClick when the button is interactable and active; returns whether it did");

  using engine::Slider;
  registry.Class<Slider>("engine.Slider")
      .Base<Selectable>()
      .Property("value", &Slider::value, &Slider::SetValue)
      .Doc("the slider's value; set is clamped to the range (rounded with whole numbers) and raises onValueChanged on "
           "a change")
      .Getter("minValue", &Slider::minValue)
      .Doc("the lower end of the range (0 unless the template sets it)")
      .Getter("maxValue", &Slider::maxValue)
      .Doc("the upper end of the range (1 unless the template sets it)")
      .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
      .Doc("sets the value, clamped, without raising onValueChanged")
      .Event("onValueChanged", &Slider::onValueChanged)
      .Doc("raised with the new value when the value changes");

  using engine::Toggle;
  registry.Class<Toggle>("engine.Toggle")
      .Base<Selectable>()
      .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
      .Doc("the toggle's state; set raises onValueChanged when it changes")
      .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
      .Doc("sets isOn without raising onValueChanged")
      .Method("Click", &Toggle::Click)
      .Doc("a player's click: flips isOn when the toggle is interactable and active; returns whether it did")
      .Event("onValueChanged", &Toggle::onValueChanged)
      .Doc("raised with the new state when isOn changes");

  using engine::Dropdown;
  registry.Class<Dropdown>("engine.Dropdown")
      .Base<Selectable>()
      .Property("value", &Dropdown::value, &Dropdown::SetValue)
      .Doc("the chosen option's index from 0; set is clamped to the options and raises onValueChanged when it changes")
      .Property("options", &Dropdown::options, &Dropdown::SetOptions)
      .Doc("the option texts; setting them clamps value to the new list, without the event")
      .Event("onValueChanged", &Dropdown::onValueChanged)
      .Doc("raised with the new index (from 0) when the value changes");

  using engine::InputField;
  registry.Class<InputField>("engine.InputField")
      .Base<Selectable>()
      .Property("text", &InputField::text, &InputField::SetText)
      .Doc("the field's text; set raises onValueChanged when it changes")
      .Event("onValueChanged", &InputField::onValueChanged)
      .Doc("raised with the new text when the text changes")
      .Event("onEndEdit", &InputField::onEndEdit)
      .Doc("raised with the final text when the player finishes editing");

  using engine::Text;
  registry.Class<Text>("engine.Text")
      .Base<Component>()
      .Property("text", &Text::text, &Text::SetText)
      .Doc("the text shown")
      .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
      .Doc("the font size (14 unless the template sets it)")
      .Property("color", &Text::color, &Text::SetColor)
      .Doc("the text's colour (engine.Color)");

  using engine::Image;
  registry.Class<Image>("engine.Image")
      .Base<Component>()
      .Property("color", &Image::color, &Image::SetColor)
      .Doc("the image's tint (engine.Color)")
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .Doc("how much of the image is filled, 0 to 1 (progress bars); set is clamped")
      .Property("sprite", &Image::sprite, &Image::SetSprite)
      .Doc("the sprite's name (a text; nothing is loaded)");
}

}  // namespace engine::lua::bindings
