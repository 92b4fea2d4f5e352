// A sprite drawn over a rectangle the way interface images draw it.
#pragma once

#include "engine/math/vector.h"

namespace engine {

class Painter;
class Sprite;

// The sprite stretched over rect (screen pixels) and tinted. A sprite with a border is sliced: its
// corners keep their size (border pixels × border_scale screen pixels; shrunk together when the rect
// is too small for them), its edges stretch one way and its centre both. fill_amount below 1 shows
// only that share of the rectangle, from its left. Without a texture only the tint is drawn.
void DrawSprite(Painter& painter, const Sprite* sprite, const Rect& rect, Color tint, Vector2 border_scale,
                float fill_amount);

}  // namespace engine
