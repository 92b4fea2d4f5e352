// The interface event system: finds what lies under a pointer on the canvases and turns Input's
// touches, mouse and keys into events on it (pointer_events.h and selection_events.h have the
// handler interfaces; pointer events go to the hit object or its nearest ancestor with a handler,
// selection events to the selected object itself).
//
// Each frame, in the Input stage, the current event system:
//   1. sends update-selected to the selected object;
//   2. reads each touch by its finger id, then the mouse's primary button as pointer -1 (once the
//      mouse was used). A pointer moving onto and off elements gets exit, then enter. A press:
//      deselect to the object that was selected and select to the new one (the pressed operable
//      widget, or nothing), then down, then initialize-potential-drag to the element that would take
//      a drag. Moving pixelDragThreshold from the press (or at all, when an initialize-potential-drag
//      handler cleared useDragThreshold): begin-drag, then drag on every movement — and when another
//      element than the pressed one took the drag, up to the pressed one, which is then not clicked.
//      A release: up, click when released over the element it pressed, drop on the element under
//      the pointer when it was dragging, end-drag. The mouse wheel sends scroll to the element under
//      the mouse, before the mouse's press or release of that frame;
//   3. sends the selected object move (a "Horizontal" / "Vertical" direction pressed, repeated
//      while held), then submit (Return pressed), then cancel (Escape pressed).
// Buttons and toggles take clicks. Its system is added to the Input stage when it is enabled, so it
// runs after the systems added before it, the --input player among them.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class GameObject;
class NavigationInputModule;
class PointerInputModule;

// What a scripted tap reached.
struct TapResult {
  GameObject* hit = nullptr;      // the topmost element at the point
  GameObject* clicked = nullptr;  // the element whose click handler took the click
};

class EventSystem : public Component {
  ENGINE_COMPONENT("EventSystem")

 public:
  EventSystem();
  ~EventSystem() override;

  // The most recently enabled event system that is still enabled, or nullptr.
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const;
  // Makes selected (nullptr: nothing) the selected object: deselect to the one before, then select
  // to it, when it changes. A call from within those handlers is ignored.
  void SetSelectedGameObject(GameObject* selected);

  // Whether the pointer is over a raycast target: the mouse, or the touch with this finger id (-1:
  // the mouse). A finger that is not down is over nothing.
  bool IsPointerOverGameObject() const { return IsPointerOverGameObject(PointerEventData::kMousePointerId); }
  bool IsPointerOverGameObject(int pointerId) const;

  // Every raycast target under data.position on the canvases with an enabled GraphicRaycaster,
  // topmost first: higher canvas sorting order, then later canvas, then later in drawing order.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;

  // Pixels a pressed pointer moves before a drag begins (default 10).
  int pixelDragThreshold() const { return pixel_drag_threshold_; }
  void SetPixelDragThreshold(int pixels) { pixel_drag_threshold_ = pixels; }

  // A press and release at position within this call, as a quick tap of a finger that is not down
  // (enter, down, up, click, exit): for scripted clicks.
  TapResult Tap(Vector2 position);

  void ReadFields(const FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RemoveSystem();

  void ProcessFrame();

  std::unique_ptr<PointerInputModule> module_;
  std::unique_ptr<NavigationInputModule> navigation_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  int pixel_drag_threshold_ = 10;
  int system_ = 0;
};

}  // namespace engine
