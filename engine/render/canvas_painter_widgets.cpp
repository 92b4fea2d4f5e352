// The looks of the interface components.
//
// Images and texts draw what they hold; a text sits in its rectangle at its alignment, wrapping or
// not as its overflow fields say. Sliders, toggles, input fields and drop-downs carry no
// graphics of their own, so they draw a fixed plain look: a track with a fill for the value, a box
// with a mark when on, a box with the text or the selected option.
#include "engine/render/canvas_painter_widgets.h"

#include <algorithm>

#include "engine/content/texture.h"
#include "engine/render/canvas_painter_sprites.h"
#include "engine/render/painter.h"
#include "engine/render/painter_sprite.h"
#include "engine/render/painter_text.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

constexpr Color kTrackColor{0.22f, 0.24f, 0.28f, 1};
constexpr Color kFillColor{0.32f, 0.68f, 0.96f, 1};
constexpr Color kBoxColor{0.93f, 0.94f, 0.96f, 1};
constexpr Color kBoxTextColor{0.12f, 0.13f, 0.16f, 1};
constexpr float kBoxTextShare = 0.5f;  // text size in a box, as a share of the box's height
constexpr float kBoxInset = 0.2f;      // a toggle's mark inset, as a share of the box's smaller side

void PaintImage(Painter& painter, const Image& image, const ElementFrame& frame) {
  std::shared_ptr<const Sprite> sprite =
      image.sprite().empty() ? nullptr : InterfaceSprites::Current().Find(image.sprite());
  if (!sprite) sprite = image.atlasSprite();
  DrawSprite(painter, sprite.get(), frame.rect, image.color(), frame.scale, image.fillAmount());
}

TextStyle StyleFor(const Painter& painter, const ElementFrame& frame, float font_size, Color color,
                   HorizontalAlign horizontal) {
  TextStyle style;
  style.fontSize = font_size;
  style.unitScale = frame.scale.y * painter.verticalScale();
  style.color = color;
  style.horizontal = horizontal;
  return style;
}

TextStyle StyleFor(const Painter& painter, const ElementFrame& frame, const Text& text) {
  constexpr HorizontalAlign kHorizontal[] = {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right};
  constexpr VerticalAlign kVertical[] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
  TextStyle style = StyleFor(painter, frame, static_cast<float>(text.fontSize()), text.color(),
                             kHorizontal[HorizontalPart(text.alignment())]);
  style.vertical = kVertical[VerticalPart(text.alignment())];
  style.wrap = text.horizontalOverflow() == HorizontalWrapMode::Wrap;
  style.wholeLinesOnly = text.verticalOverflow() == VerticalWrapMode::Truncate;
  return style;
}

void PaintTextBox(Painter& painter, const std::string& text, const ElementFrame& frame) {
  painter.FillRect(frame.rect, kBoxColor);
  const float height_in_units = frame.scale.y > 0 ? frame.rect.height / frame.scale.y : 0;
  const Rect inner{frame.rect.x + frame.rect.height * 0.25f, frame.rect.y,
                   std::max(frame.rect.width - frame.rect.height * 0.5f, 0.0f), frame.rect.height};
  painter.PushClip(frame.rect);
  DrawText(painter, text, inner,
           StyleFor(painter, frame, height_in_units * kBoxTextShare, kBoxTextColor, HorizontalAlign::Left));
  painter.PopClip();
}

void PaintSlider(Painter& painter, const Slider& slider, const ElementFrame& frame) {
  painter.FillRect(frame.rect, kTrackColor);
  const float range = slider.maxValue() - slider.minValue();
  const float share = range > 0 ? std::clamp((slider.value() - slider.minValue()) / range, 0.0f, 1.0f) : 0.0f;
  painter.FillRect(Rect{frame.rect.x, frame.rect.y, frame.rect.width * share, frame.rect.height}, kFillColor);
}

void PaintToggle(Painter& painter, const Toggle& toggle, const ElementFrame& frame) {
  painter.FillRect(frame.rect, kBoxColor);
  if (!toggle.isOn()) return;
  const float inset = std::min(frame.rect.width, frame.rect.height) * kBoxInset;
  painter.FillRect(Rect{frame.rect.x + inset, frame.rect.y + inset, frame.rect.width - 2 * inset,
                        frame.rect.height - 2 * inset},
                   kFillColor);
}

}  // namespace

void PaintWidget(Painter& painter, const Component& component, const ElementFrame& frame) {
  if (!component.enabled()) return;
  if (const auto* image = dynamic_cast<const Image*>(&component)) {
    PaintImage(painter, *image, frame);
  } else if (const auto* text = dynamic_cast<const Text*>(&component)) {
    DrawText(painter, text->text(), frame.rect, StyleFor(painter, frame, *text));
  } else if (const auto* slider = dynamic_cast<const Slider*>(&component)) {
    PaintSlider(painter, *slider, frame);
  } else if (const auto* toggle = dynamic_cast<const Toggle*>(&component)) {
    PaintToggle(painter, *toggle, frame);
  } else if (const auto* input = dynamic_cast<const InputField*>(&component)) {
    PaintTextBox(painter, input->text(), frame);
  } else if (const auto* dropdown = dynamic_cast<const Dropdown*>(&component)) {
    const auto& options = dropdown->options();
    const int at = dropdown->value();
    PaintTextBox(painter, at >= 0 && at < static_cast<int>(options.size()) ? options[at] : std::string(), frame);
  }
}

}  // namespace engine
