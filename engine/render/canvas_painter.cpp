// Walks the canvases' element trees.
#include "engine/render/canvas_painter.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/canvas_painter_widgets.h"
#include "engine/render/painter.h"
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

void PaintElement(Painter& painter, const RectTransform& element, const ScreenSpace& space) {
  const GameObject& object = *element.gameObject();
  if (!object.IsAlive() || !object.activeSelf()) return;
  const ElementFrame frame{space.ToScreen(element.rect()), space.scale};
  for (const Component* component : object.GetAllComponents()) PaintWidget(painter, *component, frame);

  const bool clips = ClipsChildren(object);
  if (clips) painter.PushClip(frame.rect);
  for (int i = 0; i < element.childCount(); ++i) {
    if (const auto* child = dynamic_cast<const RectTransform*>(element.GetChild(i))) {
      PaintElement(painter, *child, ChildSpace(space, element, *child));
    }
  }
  if (clips) painter.PopClip();
}

}  // namespace

void PaintCanvases(Painter& painter) {
  std::vector<const Canvas*> canvases;
  for (const Transform* root : Engine::Current().SceneRoots()) {
    const GameObject& object = *root->gameObject();
    if (!object.IsAlive() || !object.activeInHierarchy()) continue;
    const Canvas* canvas = object.GetComponent<Canvas>();
    if (canvas && canvas->enabled() && dynamic_cast<const RectTransform*>(root)) canvases.push_back(canvas);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  for (const Canvas* canvas : canvases) {
    const auto& root = static_cast<const RectTransform&>(*canvas->gameObject()->transform());
    PaintElement(painter, root, RootCanvasSpace(root));
  }
}

}  // namespace engine
