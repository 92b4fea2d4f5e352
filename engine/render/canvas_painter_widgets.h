// How each interface component looks on its element's rectangle.
#pragma once

#include "engine/math/vector.h"

namespace engine {

class Component;
class Painter;

// Where an element is: its rectangle in screen pixels and screen pixels per canvas unit.
struct ElementFrame {
  Rect rect;
  Vector2 scale{1, 1};
};

// Draws the component if it is one that shows something (Image, Text, Slider, Toggle, InputField,
// Dropdown) and is enabled; others draw nothing.
void PaintWidget(Painter& painter, const Component& component, const ElementFrame& frame);

}  // namespace engine
