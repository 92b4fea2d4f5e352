// Simple, sliced and filled sprite drawing.
#include "engine/render/painter_sprite.h"

#include <algorithm>
#include <array>

#include "engine/content/texture.h"
#include "engine/render/painter.h"

namespace engine {
namespace {

// Cut positions along one axis: start, after the first border, before the second border, end.
using Cuts = std::array<float, 4>;

// Keeps the cuts in ascending order when borders exceed the sprite: with length 10 and borders 6
// and 8, the second shrinks to 4 and the middle is empty.
Cuts SourceCuts(float start, float length, float first, float second) {
  first = std::clamp(first, 0.0f, length);
  second = std::clamp(second, 0.0f, length - first);
  return {start, start + first, start + length - second, start + length};
}

// Shrinks both borders by one ratio when they do not fit. For length 30, borders 20 and 40 become
// 10 and 20, leaving no centre.
Cuts DestCuts(float start, float length, float first, float second) {
  const float borders = first + second;
  if (borders > length && borders > 0) {
    first *= length / borders;
    second *= length / borders;
  }
  return {start, start + first, start + length - second, start + length};
}

void DrawSliced(Painter& painter, const Sprite& sprite, const Rect& rect, Color tint, Vector2 border_scale) {
  const Rect& s = sprite.rect();
  const Vector4& b = sprite.border();  // x left, y bottom, z right, w top
  const Cuts sx = SourceCuts(s.x, s.width, b.x, b.z), sy = SourceCuts(s.y, s.height, b.y, b.w);
  // Destination borders come from the clamped source cuts, not the raw border values, so both
  // grids describe the same pieces.
  const Cuts dx = DestCuts(rect.x, rect.width, (sx[1] - sx[0]) * border_scale.x, (sx[3] - sx[2]) * border_scale.x);
  const Cuts dy = DestCuts(rect.y, rect.height, (sy[1] - sy[0]) * border_scale.y, (sy[3] - sy[2]) * border_scale.y);
  const RgbaImage& image = sprite.texture()->image();
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const Rect source{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      const Rect dest{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      // Row 0 is the bottom, as both rectangles have y up. Empty source pieces are skipped here;
      // DrawImage itself returns on empty destinations.
      if (source.width > 0 && source.height > 0) painter.DrawImage(image, source, dest, tint);
    }
  }
}

bool HasBorder(const Sprite& sprite) {
  const Vector4& b = sprite.border();
  return b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
}

}  // namespace

void DrawSprite(Painter& painter, const Sprite* sprite, const Rect& rect, Color tint, Vector2 border_scale,
                float fill_amount) {
  if (rect.width <= 0 || rect.height <= 0 || fill_amount <= 0) return;
  const bool filled_part = fill_amount < 1;
  // Partial fill clips instead of narrowing the rectangle, so the picture is not squeezed: 0.25 of
  // a 200-wide rectangle shows its left 50 pixels. The same flag guards PopClip below, which keeps
  // the pair matched.
  if (filled_part) painter.PushClip(Rect{rect.x, rect.y, rect.width * fill_amount, rect.height});
  if (!sprite || !sprite->texture()) {
    painter.FillRect(rect, tint);
  } else if (HasBorder(*sprite)) {
    DrawSliced(painter, *sprite, rect, tint, border_scale);
  } else {
    painter.DrawImage(sprite->texture()->image(), sprite->rect(), rect, tint);
  }
  if (filled_part) painter.PopClip();
}

}  // namespace engine
