// The hit-test walk over a canvas's hierarchy.
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/screen_rect.h"

namespace engine {

namespace {

// The Canvas is required because Raycast finds nothing without one. An object whose raycaster is
// disabled fails the test too, so its elements stay in the walk of the canvas above.
bool HasOwnRaycaster(const GameObject& object) {
  auto* raycaster = object.GetComponent<GraphicRaycaster>();
  return raycaster && raycaster->enabled() && object.GetComponent<Canvas>();
}

bool IsRaycastTarget(const Graphic& graphic) { return graphic.raycastTarget() && graphic.isActiveAndEnabled(); }

class HitWalk {
 public:
  HitWalk(Vector2 point, int sorting_order) : point_(point), sorting_order_(sorting_order) {}

  // Visits element (active) and its active descendants in drawing order; clip is the rectangle
  // of the masks above it.
  void Visit(const RectTransform& element, const ScreenSpace& space, std::optional<Rect> clip) {
    const Rect screen = space.ToScreen(element.rect());
    const std::vector<Graphic*> graphics = element.gameObject()->GetComponents<Graphic>();
    if (std::any_of(graphics.begin(), graphics.end(), [](const Graphic* g) { return IsRaycastTarget(*g); })) {
      // An element takes one depth however many target graphics it has, and takes it even when the
      // point misses it. With three targets of which the first is missed, the hits have depths 1
      // and 2.
      const int depth = next_depth_++;
      if (Contains(screen, point_)) hits_.push_back({element.gameObject(), depth, sorting_order_, 0, point_});
    }
    for (Clipper* clipper : element.gameObject()->GetComponents<Clipper>()) {
      // Comes after the element's own hit test, so a mask cuts its descendants and not itself.
      // Nested masks narrow the clip to their overlap.
      if (clipper->Clips()) clip = clip ? Intersect(*clip, screen) : screen;
    }
    if (clip && !Contains(*clip, point_)) return;  // nothing below can be hit
    for (int i = 0; i < element.childCount(); ++i) {
      auto* child = dynamic_cast<const RectTransform*>(element.GetChild(i));
      if (!child || !child->IsAlive() || !child->gameObject()->activeSelf()) continue;
      // Tested on children only: the walk's root has a raycaster of its own and must not be
      // skipped for it.
      if (HasOwnRaycaster(*child->gameObject())) continue;
      Visit(*child, ChildSpace(space, element, *child), clip);
    }
  }

  // The hits, topmost first.
  std::vector<RaycastResult> TakeHits() {
    // Visit records a parent before its children and earlier siblings before later ones, so depths
    // 0, 2, 5 become 5, 2, 0. The hits are moved out, so this is called once, after the walk.
    std::reverse(hits_.begin(), hits_.end());
    return std::move(hits_);
  }

 private:
  Vector2 point_;
  int sorting_order_;
  int next_depth_ = 0;
  std::vector<RaycastResult> hits_;
};

}  // namespace

Canvas* GraphicRaycaster::canvas() const { return gameObject()->GetComponent<Canvas>(); }

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  Canvas* on = canvas();
  auto* rect = dynamic_cast<const RectTransform*>(transform());
  if (!on || !rect || !isActiveAndEnabled()) return;
  std::optional<ScreenSpace> space = ScreenSpaceOf(*gameObject());
  if (!space) return;
  HitWalk walk(data.position, on->sortingOrder());
  walk.Visit(*rect, *space, std::nullopt);
  std::vector<RaycastResult> hits = walk.TakeHits();
  results.insert(results.end(), hits.begin(), hits.end());
}

const GraphicRaycaster* RaycasterOf(const GameObject& object) {
  for (const Transform* at = object.transform(); at; at = at->parent()) {
    // The same test the walk uses to leave a nested canvas out, so the raycaster returned is the
    // one whose walk reaches this part of the hierarchy.
    if (HasOwnRaycaster(*at->gameObject())) return at->gameObject()->GetComponent<GraphicRaycaster>();
  }
  return nullptr;
}

}  // namespace engine
