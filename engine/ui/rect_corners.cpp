// Rectangle corners.
#include "engine/ui/rect_corners.h"

#include "engine/core/rect_transform.h"

namespace engine {

// Reads off the corners in the transform's own units with z 0; the world version passes those same
// four through TransformPoint in place, so the order stays.
std::array<Vector3, 4> GetLocalCorners(const RectTransform& rect) {
  const Rect r = rect.rect();
  return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0}, Vector3{r.xMax(), r.y, 0}};
}

std::array<Vector3, 4> GetWorldCorners(const RectTransform& rect) {
  std::array<Vector3, 4> corners = GetLocalCorners(rect);
  for (Vector3& corner : corners) corner = rect.TransformPoint(corner);
  return corners;
}

}  // namespace engine
