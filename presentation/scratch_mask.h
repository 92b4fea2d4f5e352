// The pixel work of the scratch-off eraser (ColorEraser): its mask is a texture whose alpha says
// what is still covered (255) and what is erased (0); colours are kept as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace engine {
class Texture;
}

namespace Common::Utils {

// Sets every pixel's alpha, keeping its colour.
void SetMaskAlpha(engine::Texture& mask, std::uint8_t alpha);
// Erases the square of the given side whose lower-left corner is at (left, bottom) in mask pixels:
// columns from the truncated left edge up to, not including, the truncated right edge (rows
// likewise), only those inside the mask. Returns how many pixels were not erased before (0 for an
// RGB24 mask, which has no alpha to erase).
int EraseSquare(engine::Texture& mask, engine::Vector2 lower_left, int side);
// Pixels whose alpha is 0.
int CountErased(const engine::Texture& mask);

// The stroke from m to e, bent toward s: n + 1 points, m first, e last, and between them the
// quadratic (1 - t)²·m + 2t(1 - t)·s + t²·e at t = k / n for k = 1 … n - 1. n below 1 counts as 1.
std::vector<engine::Vector2> StrokeCurve(engine::Vector2 s, engine::Vector2 m, engine::Vector2 e, int n);

}  // namespace Common::Utils
