// Script surface of interface elements: engine.Canvas, the widgets and their events, Text and Image,
// with the engine.RenderMode, engine.TextAnchor, engine.HorizontalWrapMode and engine.VerticalWrapMode
// values.
#include <stdexcept>
#include <string>

#include "engine/camera/camera.h"
#include "engine/lua/bindings/engine_bindings.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"

namespace engine::lua::bindings {

namespace {
// The script types of the value tables.
struct RenderModeValues {};
// These empty structs hold no data. They give each table a distinct C++ type, because the registry
// derives a class's key from the type, and two tables declared with one struct would share that
// key.
struct TextAnchorValues {};
struct HorizontalWrapModeValues {};
struct VerticalWrapModeValues {};

// A script's number for an enumeration of `count` values from 0; anything else is an error naming the member.
template <typename Enum>
Enum EnumFromScript(int value, int count, const char* member) {
  // count is exclusive: with a count of 2, the numbers 0 and 1 pass while -1 and 2 throw. Only the
  // range is tested, since a plain number does not tell which value table it was read from.
  if (value < 0 || value >= count) {
    // The member name is put in front so that a script's author can find the assignment, as in
    // "engine.Text.horizontalOverflow: unknown value 2".
    throw std::invalid_argument(std::string(member) + ": unknown value " + std::to_string(value));
  }
  // The range check makes this cast valid only for enumerations whose values run from 0 without
  // gaps; one with explicit, spaced values would need another test.
  return static_cast<Enum>(value);
}

// Declares the three tables that engine.Text's layout properties refer to. None of them has a
// base, so this may run before or after the widget classes.
void RegisterTextLayoutValues(engine::lua::Registry& registry) {
  // An enumerator added to TextAnchor needs a line here for scripts to name it, and
  // kTextAnchorCount must cover it or the alignment setter will reject its number.
  registry.Class<TextAnchorValues>("engine.TextAnchor")
      .Constant("UpperLeft", static_cast<int>(TextAnchor::UpperLeft))
      .Constant("UpperCenter", static_cast<int>(TextAnchor::UpperCenter))
      .Constant("UpperRight", static_cast<int>(TextAnchor::UpperRight))
      .Constant("MiddleLeft", static_cast<int>(TextAnchor::MiddleLeft))
      .Constant("MiddleCenter", static_cast<int>(TextAnchor::MiddleCenter))
      .Constant("MiddleRight", static_cast<int>(TextAnchor::MiddleRight))
      .Constant("LowerLeft", static_cast<int>(TextAnchor::LowerLeft))
      .Constant("LowerCenter", static_cast<int>(TextAnchor::LowerCenter))
      .Constant("LowerRight", static_cast<int>(TextAnchor::LowerRight));
  // Overflow also appears in the vertical table below. That is allowed, because member names need
  // to be unique only within one class.
  registry.Class<HorizontalWrapModeValues>("engine.HorizontalWrapMode")
      .Constant("Wrap", static_cast<int>(HorizontalWrapMode::Wrap))
      .Doc("lines break at the rectangle's width")
      .Constant("Overflow", static_cast<int>(HorizontalWrapMode::Overflow))
      .Doc("lines run past the rectangle's sides");
  registry.Class<VerticalWrapModeValues>("engine.VerticalWrapMode")
      .Constant("Truncate", static_cast<int>(VerticalWrapMode::Truncate))
      .Doc("only the lines that fit the rectangle's height whole are shown")
      .Constant("Overflow", static_cast<int>(VerticalWrapMode::Overflow))
      .Doc("every line is shown, past the rectangle's top and bottom");
}
}  // namespace

// Needs engine::Component registered beforehand. Inside, the order matters as well: Base searches
// the registry at the moment it is called, so Selectable has to be declared before the widgets
// that build on it, or registration ends in std::logic_error.
void RegisterEngineUiApi(engine::lua::Registry& registry) {
  using engine::Component;
  RegisterTextLayoutValues(registry);

  using engine::Canvas;
  // Stored as integers, the form in which Canvas.renderMode is read and written, so a script can
  // compare or assign them directly.
  registry.Class<RenderModeValues>("engine.RenderMode")
      .Constant("ScreenSpaceOverlay", static_cast<int>(RenderMode::ScreenSpaceOverlay))
      .Doc("drawn over every camera's picture, covering the screen")
      .Constant("ScreenSpaceCamera", static_cast<int>(RenderMode::ScreenSpaceCamera))
      .Doc("drawn in its world camera's picture, covering that camera's part of the screen")
      .Constant("WorldSpace", static_cast<int>(RenderMode::WorldSpace))
      .Doc("its rectangle placed in the world, drawn by the cameras whose culling mask has its layer");
  // renderMode goes through two lambdas, because its getter must turn the enumeration into an
  // integer and its setter must check the number. The other properties pass Canvas's own functions
  // straight through.
  registry.Class<Canvas>("engine.Canvas")
      .Base<Component>()
      .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
      .Doc("the canvas's drawing order among the canvases drawn in the same picture")
      .Property("renderMode", [](const Canvas& c) { return static_cast<int>(c.renderMode()); },
                [](Canvas& c, int mode) {
                  // The number is converted before SetRenderMode is entered, so an unknown value
                  // throws and leaves the canvas in the mode it had.
                  c.SetRenderMode(EnumFromScript<RenderMode>(mode, kRenderModeCount, "engine.Canvas.renderMode"));
                })
      .Doc("an engine.RenderMode (ScreenSpaceOverlay unless the template sets it)")
      .Property("worldCamera", &Canvas::worldCamera, &Canvas::SetWorldCamera)
      .Doc("the engine.Camera a screen-space camera canvas is drawn by; nil: drawn as an overlay")
      .Property("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance)
      .Doc("how far in front of its world camera a screen-space camera canvas stands (100 unless set)");
  // scaleFactor has no setter because it is bound as a Getter; scripts can read the scale but not
  // assign it.
  registry.Class<engine::CanvasScaler>("engine.CanvasScaler")
      .Base<Component>()
      .Getter("scaleFactor", &engine::CanvasScaler::scaleFactor)
      .Doc("screen pixels per canvas unit, from the reference resolution and the width-or-height match");

  using engine::Selectable;
  // The shared base of Button, Slider, Toggle, Dropdown and InputField: interactable is declared
  // once here and reached on each of them through their Base link, which also leads on to
  // Component's members.
  registry.Class<Selectable>("engine.Selectable")
      .Base<Component>()
      .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
      .Doc("false makes the widget ignore the player (Click does nothing)");

  using engine::Button;
  // Event stores a pointer to the member, not to one button's event, so Add and Remove act on the
  // onClick of the object they are used on. The argument types of the engine::Event become the
  // documented listener parameters, here none.
  registry.Class<Button>("engine.Button")
      .Base<Selectable>()
      .Event("onClick", &Button::onClick)
      .Doc("raised by a click on an operable button; listeners get no arguments")
      .Method("Click", &Button::Click)
      .Doc("a player's click: raises onClick when the button is interactable and active; returns whether it did");

  using engine::Slider;
  // There are two ways to write the value, since assigning value from inside an onValueChanged
  // listener can raise the event again; SetValueWithoutNotify is the one for copying outside state
  // into the slider. The range ends are Getters, so scripts cannot move them.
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
  // Click is declared here as well as on Button because Selectable has none. The duplicate check
  // in ClassBuilder looks only at the class's own members, so the two do not clash.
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
  // Because setting options can move value without an event, a script that keeps its own copy of
  // the index should read value again afterwards. For example, index 4 with a new list of three
  // texts is clamped to 2.
  registry.Class<Dropdown>("engine.Dropdown")
      .Base<Selectable>()
      .Property("value", &Dropdown::value, &Dropdown::SetValue)
      .Doc("the chosen option's index from 0; set is clamped to the options and raises onValueChanged when it changes")
      .Property("options", &Dropdown::options, &Dropdown::SetOptions)
      .Doc("the option texts; setting them clamps value to the new list, without the event")
      .Event("onValueChanged", &Dropdown::onValueChanged)
      .Doc("raised with the new index (from 0) when the value changes");

  using engine::InputField;
  // The two events are separate members with separate listener lists: a function added to
  // onValueChanged is not called for onEndEdit unless it is added there too.
  registry.Class<InputField>("engine.InputField")
      .Base<Selectable>()
      .Property("text", &InputField::text, &InputField::SetText)
      .Doc("the field's text; set raises onValueChanged when it changes")
      .Event("onValueChanged", &InputField::onValueChanged)
      .Doc("raised with the new text when the text changes")
      .Event("onEndEdit", &InputField::onEndEdit)
      .Doc("raised with the final text when the player finishes editing");

  using engine::Text;
  // Built on Component and not on Selectable, so a text has no interactable. The three layout
  // properties convert between enumeration and integer in lambdas; text, fontSize and color need
  // no such step.
  registry.Class<Text>("engine.Text")
      .Base<Component>()
      .Property("text", &Text::text, &Text::SetText)
      .Doc("the text shown")
      .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
      .Doc("the font size (14 unless the template sets it)")
      .Property("color", &Text::color, &Text::SetColor)
      .Doc("the text's colour (engine.Color)")
      .Property("alignment", [](const Text& t) { return static_cast<int>(t.alignment()); },
                [](Text& t, int anchor) {
                  // The count comes from a constant kept with the enumeration, so this bound
                  // follows TextAnchor as long as that constant does.
                  t.SetAlignment(EnumFromScript<TextAnchor>(anchor, kTextAnchorCount, "engine.Text.alignment"));
                })
      .Doc("where the text sits in its rectangle: an engine.TextAnchor (MiddleCenter unless the template sets it)")
      .Property("horizontalOverflow", [](const Text& t) { return static_cast<int>(t.horizontalOverflow()); },
                [](Text& t, int mode) {
                  // The 2 is the number of wrap modes, written out here; a third
                  // HorizontalWrapMode would be refused until it is raised.
                  t.SetHorizontalOverflow(EnumFromScript<HorizontalWrapMode>(mode, 2, "engine.Text.horizontalOverflow"));
                })
      .Doc("engine.HorizontalWrapMode.Wrap (unless the template sets it) or Overflow")
      .Property("verticalOverflow", [](const Text& t) { return static_cast<int>(t.verticalOverflow()); },
                [](Text& t, int mode) {
                  // The same literal bound as for horizontalOverflow, and it has to be changed
                  // separately when VerticalWrapMode grows.
                  t.SetVerticalOverflow(EnumFromScript<VerticalWrapMode>(mode, 2, "engine.Text.verticalOverflow"));
                })
      .Doc("engine.VerticalWrapMode.Overflow (unless the template sets it) or Truncate");

  using engine::Image;
  // All three properties hand over Image's own functions, so the clamping of fillAmount and the
  // request for an atlas belong to Image and are not repeated in this binding.
  registry.Class<Image>("engine.Image")
      .Base<Component>()
      .Property("color", &Image::color, &Image::SetColor)
      .Doc("the image's tint (engine.Color)")
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .Doc("how much of the image is filled, 0 to 1 (progress bars); set is clamped")
      .Property("sprite", &Image::sprite, &Image::SetSprite)
      .Doc("the sprite's name; \"<atlas>/<sprite>\" names a sprite of that sprite atlas, asked of the content "
           "systems when set (it draws once the atlas is delivered)");
}

}  // namespace engine::lua::bindings
