// Scratch mask pixels and stroke curves.
#include "presentation/scratch_mask.h"

#include <algorithm>
#include <cmath>

#include "engine/content/texture.h"

namespace Common::Utils {
namespace {

// The alpha byte of pixel (x, y from the bottom); image() keeps rows from the top down.
const std::uint8_t* AlphaOf(const engine::Texture& mask, int x, int y) {
  const size_t row = static_cast<size_t>(mask.height() - 1 - y);
  return mask.image().pixels.data() + (row * static_cast<size_t>(mask.width()) + static_cast<size_t>(x)) * 4 + 3;
}

}  // namespace

void SetMaskAlpha(engine::Texture& mask, std::uint8_t alpha) {
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      engine::Color32 pixel = mask.GetPixel32(x, y);
      pixel.a = alpha;
      mask.SetPixel32(x, y, pixel);
    }
  }
}

int EraseSquare(engine::Texture& mask, engine::Vector2 lower_left, int side) {
  // Without alpha nothing can be erased (every write reads back opaque), so nothing counts.
  if (mask.format() == engine::TextureFormat::RGB24) return 0;
  // Truncated edges, clamped to the mask (as doubles, so a far-off point cannot overflow an int).
  const auto edge = [](double v, int limit) { return static_cast<int>(std::clamp(std::trunc(v), 0.0, double(limit))); };
  const int x0 = edge(lower_left.x, mask.width()), x1 = edge(double(lower_left.x) + side, mask.width());
  const int y0 = edge(lower_left.y, mask.height()), y1 = edge(double(lower_left.y) + side, mask.height());
  int erased = 0;
  for (int y = y0; y < y1; ++y) {
    // Strokes go over the same pixels again and again: read the row's alpha in place and write
    // only the pixels still covered.
    const std::uint8_t* pixel = AlphaOf(mask, x0, y);
    for (int x = x0; x < x1; ++x, pixel += 4) {
      if (*pixel == 0) continue;
      engine::Color32 erased_pixel{pixel[-3], pixel[-2], pixel[-1], 0};
      mask.SetPixel32(x, y, erased_pixel);
      ++erased;
    }
  }
  return erased;
}

int CountErased(const engine::Texture& mask) {
  if (mask.width() == 0) return 0;
  int erased = 0;
  for (int y = 0; y < mask.height(); ++y) {
    const std::uint8_t* alpha = AlphaOf(mask, 0, y);
    for (int x = 0; x < mask.width(); ++x, alpha += 4) erased += *alpha == 0 ? 1 : 0;
  }
  return erased;
}

std::vector<engine::Vector2> StrokeCurve(engine::Vector2 s, engine::Vector2 m, engine::Vector2 e, int n) {
  n = std::max(n, 1);
  std::vector<engine::Vector2> points;
  points.reserve(static_cast<size_t>(n) + 1);
  points.push_back(m);
  for (int k = 1; k < n; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(n);
    points.push_back(m * ((1 - t) * (1 - t)) + s * (2 * t * (1 - t)) + e * (t * t));
  }
  points.push_back(e);
  return points;
}

}  // namespace Common::Utils
