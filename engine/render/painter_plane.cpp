// The affine map of a rectangle onto a parallelogram, as the cairo context's matrix.
#include "engine/render/painter_plane.h"

#include <cmath>

#include "engine/render/graphics_library.h"
#include "engine/render/painter.h"

namespace engine {

bool SetPlaneTransform(Painter& painter, const Rect& from, const std::array<Vector2, 3>& to) {
  // In device pixels: the rectangle's lower left, lower right and upper left, and where they go.
  const Vector2 a0 = painter.ToDevice(Vector2{from.x, from.y});
  const Vector2 a1 = painter.ToDevice(Vector2{from.xMax(), from.y});
  const Vector2 a2 = painter.ToDevice(Vector2{from.x, from.yMax()});
  const Vector2 b0 = painter.ToDevice(to[0]), b1 = painter.ToDevice(to[1]), b2 = painter.ToDevice(to[2]);
  const double across = a1.x - a0.x, up = a2.y - a0.y;
  const double area = (b1.x - b0.x) * (b2.y - b0.y) - (b1.y - b0.y) * (b2.x - b0.x);
  if (!(std::fabs(across) > 0) || !(std::fabs(up) > 0) || !(std::fabs(area) > 1e-9) || !std::isfinite(area)) return false;
  // Device x runs with the rectangle's width, device y with its height (downwards).
  const double xx = (b1.x - b0.x) / across, yx = (b1.y - b0.y) / across;
  const double xy = (b2.x - b0.x) / up, yy = (b2.y - b0.y) / up;
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, xx, yx, xy, yy, b0.x - xx * a0.x - xy * a0.y, b0.y - yx * a0.x - yy * a0.y);
  cairo_set_matrix(painter.context(), &matrix);
  return true;
}

void ResetPlaneTransform(Painter& painter) { cairo_identity_matrix(painter.context()); }

}  // namespace engine
