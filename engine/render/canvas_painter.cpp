// Walks the canvases' element trees.
#include "engine/render/canvas_painter.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/canvas_painter_mesh.h"
#include "engine/render/canvas_painter_widgets.h"
#include "engine/render/painter.h"
#include "engine/render/painter_plane.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mask.h"
#include "engine/ui/screen_rect.h"

namespace engine {
namespace {

bool ClipsChildren(const GameObject& object) {
  for (const Clipper* clipper : object.GetComponents<Clipper>()) {
    if (clipper->Clips()) return true;
  }
  return false;
}

// A world-space canvas as a camera sees it. Its elements lay out in the canvas's plane (canvas units
// from the root rectangle's lower-left corner, one unit a screen pixel); each element's rectangle is
// then carried onto the screen by the affine map through the camera of three of its corners.
struct WorldPlane {
  const Camera& camera;
  const Transform& canvas;
  Vector2 rect_min;  // the root rectangle's lower-left corner in the canvas's local units

  // The rectangle's lower left, lower right and upper left on the screen; nullopt when one of them
  // is behind the camera's near plane.
  std::optional<std::array<Vector2, 3>> ToScreen(const Rect& plane_rect) const {
    const std::array<Vector2, 3> plane{Vector2{plane_rect.x, plane_rect.y}, Vector2{plane_rect.xMax(), plane_rect.y},
                                       Vector2{plane_rect.x, plane_rect.yMax()}};
    std::array<Vector2, 3> screen;
    for (size_t i = 0; i < plane.size(); ++i) {
      const Vector2 local = plane[i] + rect_min;
      const Vector3 at = camera.WorldToScreenPoint(canvas.TransformPoint(Vector3{local.x, local.y, 0}));
      if (!(at.z >= camera.nearClipPlane())) return std::nullopt;
      screen[i] = Vector2{at.x, at.y};
    }
    return screen;
  }
};

void PaintGraphics(Painter& painter, const GameObject& object, const ScreenSpace& space, const ElementFrame& frame) {
  for (const Component* component : object.GetAllComponents()) {
    if (!PaintGraphicMesh(painter, *component, space)) PaintWidget(painter, *component, frame);
  }
}

void PaintElement(Painter& painter, const RectTransform& element, const ScreenSpace& space, const WorldPlane* plane) {
  const GameObject& object = *element.gameObject();
  if (!object.IsAlive() || !object.activeSelf()) return;
  const ElementFrame frame{space.ToScreen(element.rect()), space.scale};
  // On a world plane an element that cannot be bent onto the screen draws nothing of its own (and
  // clips its children away); its children are placed on their own.
  bool placed = true;
  if (plane) {
    const std::optional<std::array<Vector2, 3>> corners = plane->ToScreen(frame.rect);
    placed = corners && SetPlaneTransform(painter, frame.rect, *corners);
  }
  if (placed) PaintGraphics(painter, object, space, frame);

  const bool clips = ClipsChildren(object);
  if (clips && !placed) return;
  if (clips) painter.PushClip(frame.rect);
  for (int i = 0; i < element.childCount(); ++i) {
    if (const auto* child = dynamic_cast<const RectTransform*>(element.GetChild(i))) {
      PaintElement(painter, *child, ChildSpace(space, element, *child), plane);
    }
  }
  if (clips) painter.PopClip();
}

const RectTransform& RootOf(const Canvas& canvas) {
  return static_cast<const RectTransform&>(*canvas.gameObject()->transform());
}

// Live root canvases on rectangle transforms that `wanted` accepts, in scene order.
template <typename Wanted>
std::vector<const Canvas*> RootCanvases(Wanted wanted) {
  std::vector<const Canvas*> canvases;
  for (const Transform* root : Engine::Current().SceneRoots()) {
    const GameObject& object = *root->gameObject();
    if (!object.IsAlive() || !object.activeInHierarchy()) continue;
    const Canvas* canvas = object.GetComponent<Canvas>();
    if (canvas && canvas->enabled() && dynamic_cast<const RectTransform*>(root) && wanted(*canvas)) {
      canvases.push_back(canvas);
    }
  }
  return canvases;
}

bool SeesLayer(const Camera& camera, int layer) {
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(camera.cullingMask()) >> layer) & 1u);
}

// How far in front of the camera the canvas stands: its plane distance, or for a world-space canvas
// the depth of its position.
float DistanceFrom(const Camera& camera, const Canvas& canvas) {
  if (canvas.renderMode() != RenderMode::WorldSpace) return canvas.planeDistance();
  return camera.WorldToScreenPoint(canvas.gameObject()->transform()->position()).z;
}

bool DrawnBy(const Camera& camera, const Canvas& canvas) {
  if (canvas.renderMode() == RenderMode::WorldSpace) return SeesLayer(camera, canvas.gameObject()->layer());
  if (canvas.ScreenCamera() != &camera) return false;
  return canvas.planeDistance() >= camera.nearClipPlane() && canvas.planeDistance() <= camera.farClipPlane();
}

void PaintScreenCameraCanvas(Painter& painter, const Canvas& canvas, const Camera& camera) {
  const RectTransform& root = RootOf(canvas);
  const Rect view = camera.pixelRect();
  ScreenSpace space = RootCanvasSpace(root);
  space.origin += Vector2{view.x, view.y};
  PaintElement(painter, root, space, nullptr);
}

void PaintWorldCanvas(Painter& painter, const Canvas& canvas, const Camera& camera) {
  const RectTransform& root = RootOf(canvas);
  const Rect r = root.rect();
  const WorldPlane plane{camera, root, Vector2{r.x, r.y}};
  PaintElement(painter, root, ScreenSpace{Vector2{-r.x, -r.y}, Vector2{1, 1}}, &plane);
  ResetPlaneTransform(painter);
}

}  // namespace

void PaintOverlayCanvases(Painter& painter) {
  std::vector<const Canvas*> canvases = RootCanvases([](const Canvas& canvas) {
    return canvas.renderMode() != RenderMode::WorldSpace && !canvas.ScreenCamera();
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  for (const Canvas* canvas : canvases) {
    const RectTransform& root = RootOf(*canvas);
    PaintElement(painter, root, RootCanvasSpace(root), nullptr);
  }
}

void PaintCameraCanvases(Painter& painter, const Camera& camera) {
  std::vector<const Canvas*> canvases = RootCanvases([&camera](const Canvas& canvas) { return DrawnBy(camera, canvas); });
  std::vector<float> distances;
  for (const Canvas* canvas : canvases) distances.push_back(DistanceFrom(camera, *canvas));
  std::vector<size_t> order(canvases.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (canvases[a]->sortingOrder() != canvases[b]->sortingOrder()) {
      return canvases[a]->sortingOrder() < canvases[b]->sortingOrder();
    }
    return distances[a] > distances[b];
  });
  for (size_t i : order) {
    const Canvas& canvas = *canvases[i];
    if (canvas.renderMode() == RenderMode::WorldSpace) {
      PaintWorldCanvas(painter, canvas, camera);
    } else {
      PaintScreenCameraCanvas(painter, canvas, camera);
    }
  }
}

}  // namespace engine
