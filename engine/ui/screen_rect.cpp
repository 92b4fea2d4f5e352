// Screen placement of rectangle transforms.
#include "engine/ui/screen_rect.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"

namespace engine {

// Works out where an element lies in pixels by composing an origin and a scale from the root
// canvas down to it. ScreenSpaceOf collects the chain of rectangle transforms, RootCanvasSpace
// starts it and ChildSpace adds one level at a time; ScreenRectOf then maps the element's own
// rectangle through the result. Mapping sorts the two corners because a negative scale swaps them,
// which would otherwise give a negative width or height.
Rect ScreenSpace::ToScreen(const Rect& local) const {
  const Vector2 a = ToScreen(Vector2{local.x, local.y});
  const Vector2 b = ToScreen(Vector2{local.xMax(), local.yMax()});
  const Vector2 lo = Vector2::Min(a, b), hi = Vector2::Max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

ScreenSpace RootCanvasSpace(const RectTransform& canvas_rect) {
  // The root rectangle starts at the screen's lower-left corner whatever its pivot.
  auto* canvas = canvas_rect.gameObject()->GetComponent<Canvas>();
  const float factor = canvas ? canvas->scaleFactor() : 1;
  const Rect r = canvas_rect.rect();
  // A centred 800 × 600 canvas has r at (-400, -300); with factor 2 the origin is (800, 600), so
  // its lower-left corner maps to (0, 0).
  return {Vector2{-r.x, -r.y} * factor, Vector2{factor, factor}};
}

ScreenSpace ChildSpace(const ScreenSpace& parent_space, const RectTransform& parent, const RectTransform& child) {
  const Rect p = parent.rect();
  // The pivot picks the point between the two anchors: anchors 0.2 and 0.6 with pivot 0.5 give 0.4
  // of the parent's size.
  const Vector2 anchor = child.anchorMin() + (child.anchorMax() - child.anchorMin()) * child.pivot();
  const Vector2 pivot_in_parent = Vector2{p.x, p.y} + Vector2{p.width, p.height} * anchor + child.anchoredPosition();
  const Vector3 scale = child.localScale();
  return {parent_space.ToScreen(pivot_in_parent), parent_space.scale * Vector2{scale.x, scale.y}};
}

bool Contains(const Rect& rect, Vector2 point) {
  return point.x >= rect.x && point.x < rect.xMax() && point.y >= rect.y && point.y < rect.yMax();
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const float x_max = std::min(a.xMax(), b.xMax()), y_max = std::min(a.yMax(), b.yMax());
  return {x, y, std::max(0.0f, x_max - x), std::max(0.0f, y_max - y)};
}

std::optional<ScreenSpace> ScreenSpaceOf(const GameObject& object) {
  std::vector<const RectTransform*> chain;  // the object up to its root rectangle transform
  for (auto* at = dynamic_cast<const RectTransform*>(object.transform()); at;
       at = dynamic_cast<const RectTransform*>(at->parent())) {
    chain.push_back(at);
  }
  // A parent left on the last entry means the walk stopped below a plain transform, so the chain
  // does not reach a root.
  if (chain.empty() || chain.back()->parent() || !chain.back()->gameObject()->GetComponent<Canvas>()) {
    return std::nullopt;
  }
  ScreenSpace space = RootCanvasSpace(*chain.back());
  // From the root down, since each space builds on its parent's; entry 0 is the object itself.
  for (size_t i = chain.size() - 1; i > 0; --i) space = ChildSpace(space, *chain[i], *chain[i - 1]);
  return space;
}

std::optional<Rect> ScreenRectOf(const GameObject& object) {
  std::optional<ScreenSpace> space = ScreenSpaceOf(object);
  if (!space) return std::nullopt;
  // The cast holds because a space exists only when the object's transform is a RectTransform.
  return space->ToScreen(static_cast<const RectTransform*>(object.transform())->rect());
}

}  // namespace engine
