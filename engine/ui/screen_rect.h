// Where interface elements lie on the screen: rectangle transforms placed from their root canvas,
// which covers the screen, down through anchors, pivots, anchored positions and local scales, in
// screen pixels (canvas units × the canvas scaler's factor). Rotation is not applied.
#pragma once

#include <optional>

#include "engine/math/vector.h"

namespace engine {

class GameObject;
class RectTransform;

// Maps an element's local units (relative to its pivot) to screen pixels.
struct ScreenSpace {
  Vector2 origin;  // the pivot, in pixels
  Vector2 scale{1, 1};

  Vector2 ToScreen(Vector2 local) const { return origin + local * scale; }
  // The rectangle's corners mapped, as a rectangle with non-negative size.
  Rect ToScreen(const Rect& local) const;
};

// The space of a root canvas's rectangle transform.
ScreenSpace RootCanvasSpace(const RectTransform& canvas);
// The space of child, given the space of its rectangle-transform parent.
ScreenSpace ChildSpace(const ScreenSpace& parent_space, const RectTransform& parent, const RectTransform& child);

bool Contains(const Rect& rect, Vector2 point);  // min inclusive, max exclusive
Rect Intersect(const Rect& a, const Rect& b);    // empty (zero size) when they do not overlap

// The object's space, and its rectangle in screen pixels; nullopt unless it is a rectangle
// transform reaching a root Canvas through rectangle transforms.
std::optional<ScreenSpace> ScreenSpaceOf(const GameObject& object);
std::optional<Rect> ScreenRectOf(const GameObject& object);

}  // namespace engine
