// The event system's pointer processing: turns touches and the mouse into pointer events (see
// event_system.h for what is delivered when). Pointers are kept by id across frames; what they
// point at is held by reference, so an element destroyed meanwhile reads as gone.
#pragma once

#include <map>

#include "engine/core/object.h"
#include "engine/ui/event_system.h"

namespace engine {

class PointerInputModule {
 public:
  explicit PointerInputModule(EventSystem& events) : events_(events) {}

  // One frame of Input: each touch, then the mouse's primary button and wheel (once the mouse was used).
  void Process();
  TapResult Tap(Vector2 position);

 private:
  struct Pointer {
    int id = 0;
    Vector2 position, delta, pressPosition, scrollDelta;
    Ref<GameObject> enter, press, drag;
    RaycastResult raycast;  // this frame's topmost hit
    bool placed = false;  // has a position: its first move has no delta
    bool pressed = false;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
  };
  // The presses in a row of one pointer id, kept across the pointer's comings and goings.
  struct ClickRun {
    Ref<GameObject> pressed;
    double time = 0;
    int count = 0;
  };

  Pointer& PointerWithId(int id);
  // The lowest finger id neither Input nor this module has down.
  int FreeFingerId() const;
  PointerEventData DataOf(const Pointer& pointer) const;
  // Moves the pointer to position: the hit test, enter and exit, and the drag of a pressed pointer.
  void MoveTo(Pointer& pointer, Vector2 position);
  // Begins a press: the selection, down, then initialize-potential-drag on what would take a drag.
  void Press(Pointer& pointer);
  // Ends a press: up, then click when allowed and released over what was pressed, then drop on what
  // is under the pointer after a drag, then end drag. Returns the object that took the click, or nullptr.
  GameObject* Release(Pointer& pointer, bool allow_click);
  void EnterAndExit(Pointer& pointer, GameObject* now_over);
  void UpdateDrag(Pointer& pointer);
  void Scroll(Pointer& pointer, float notches);
  void ProcessTouches();
  void ProcessMouse();

  EventSystem& events_;
  std::map<int, Pointer> pointers_;  // by id; a handler's effects never move an entry
  std::map<int, ClickRun> click_runs_;
  bool mouse_used_ = false;
};

}  // namespace engine
