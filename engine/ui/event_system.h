// The interface event system: finds what lies under a pointer on the canvases and turns Input's
// touches and mouse presses into pointer events on it.
//
// Each frame, in the Input stage, the current event system reads Input (every touch by its finger
// id, and the primary mouse button as pointer -1) and delivers to the topmost hit: enter / exit as
// the pointer moves onto and off elements, down on a press (the pressed element, or nothing, becomes
// the selected object), a drag (begin, drag, end) once the pointer moved pixelDragThreshold from
// where it was pressed, up on release, and click when it is released over the element it pressed —
// unless a drag was taken by another element. Buttons and toggles take clicks (pointer_events.h has
// the handler interfaces). Its system is added to the Input stage when it is enabled, so it runs
// after the systems added before it, the --input player among them.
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

  std::unique_ptr<PointerInputModule> module_;
  Ref<GameObject> selected_;
  int pixel_drag_threshold_ = 10;
  int system_ = 0;
};

}  // namespace engine
