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
      .Property("sortingOrder", &engine::Canvas::sortingOrder, &engine::Canvas::SetSortingOrder);
  registry.Class<engine::CanvasScaler>("engine.CanvasScaler")
      .Base<Component>()
      .Getter("scaleFactor", &engine::CanvasScaler::scaleFactor);

  using engine::Selectable;
  registry.Class<Selectable>("engine.Selectable")
      .Base<Component>()
      .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);

  using engine::Button;
  registry.Class<Button>("engine.Button")
      .Base<Selectable>()
      .Event("onClick", &Button::onClick)
      .Method("Click", &Button::Click);

  using engine::Slider;
  registry.Class<Slider>("engine.Slider")
      .Base<Selectable>()
      .Property("value", &Slider::value, &Slider::SetValue)
      .Getter("minValue", &Slider::minValue)
      .Getter("maxValue", &Slider::maxValue)
      .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
      .Event("onValueChanged", &Slider::onValueChanged);

  using engine::Toggle;
  registry.Class<Toggle>("engine.Toggle")
      .Base<Selectable>()
      .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
      .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
      .Method("Click", &Toggle::Click)
      .Event("onValueChanged", &Toggle::onValueChanged);

  using engine::Dropdown;
  registry.Class<Dropdown>("engine.Dropdown")
      .Base<Selectable>()
      .Property("value", &Dropdown::value, &Dropdown::SetValue)
      .Property("options", &Dropdown::options, &Dropdown::SetOptions)
      .Event("onValueChanged", &Dropdown::onValueChanged);

  using engine::InputField;
  registry.Class<InputField>("engine.InputField")
      .Base<Selectable>()
      .Property("text", &InputField::text, &InputField::SetText)
      .Event("onValueChanged", &InputField::onValueChanged)
      .Event("onEndEdit", &InputField::onEndEdit);

  using engine::Text;
  registry.Class<Text>("engine.Text")
      .Base<Component>()
      .Property("text", &Text::text, &Text::SetText)
      .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
      .Property("color", &Text::color, &Text::SetColor);

  using engine::Image;
  registry.Class<Image>("engine.Image")
      .Base<Component>()
      .Property("color", &Image::color, &Image::SetColor)
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .Property("sprite", &Image::sprite, &Image::SetSprite);
}

}  // namespace engine::lua::bindings
