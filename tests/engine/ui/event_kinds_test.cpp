// Every event kind the event system delivers, and in which order: a click and a press-drag-release
// on elements that record all kinds (EventTrigger), the drag threshold, drop, scroll, the selection
// and the keys that act on it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/input/key_code.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/widgets.h"
#include "tests/engine/ui/ui_scene.h"

namespace uitest {
namespace {

using engine::EventTriggerType;
using engine::Vector2;
using Names = std::vector<std::string>;
using FrameFeed = std::function<void(engine::InputFeed&)>;

// Drives touches, the mouse and keys through the input feed, frame by frame, and compares the log
// of delivered events with the order expected. Record attaches listeners that append "Name:kind"
// to the shared Events() list, Play feeds and steps frames, and Stroke builds a whole press, move
// and release on top of Play. Recording has to be set up before the input is played, and the log
// is cleared between phases whose expectations would otherwise run together. Tests that need more
// than the order, such as the scroll distance, move direction or click count, add listeners of
// their own.
constexpr const char* kKindNames[engine::kEventTriggerTypeCount] = {
    "enter", "exit", "down", "up", "click", "drag", "drop", "scroll", "update selected", "select", "deselect",
    "move", "initialize potential drag", "begin drag", "end drag", "submit", "cancel"};

class EventKinds : public UiSceneTest {
 protected:
  // Puts an EventTrigger on the object that records every kind but update selected as "Name:kind".
  engine::EventTrigger& Record(const std::string& path) {
    engine::GameObject* object = Object(path);
    auto* trigger = object->AddComponent<engine::EventTrigger>();
    for (int kind = 0; kind < engine::kEventTriggerTypeCount; ++kind) {
      // Update selected arrives once a frame while an object is selected, so logging it would
      // swamp the sequences that tests compare whole.
      if (static_cast<EventTriggerType>(kind) == EventTriggerType::UpdateSelected) continue;
      trigger->entry(static_cast<EventTriggerType>(kind)).AddListener([name = object->name(), kind](const auto&) {
        // The kind is both the enum value and the index into kKindNames, so that table must keep
        // the order of EventTriggerType. Name and kind are captured by value because the listener
        // outlives this call.
        Events().push_back(name + ":" + kKindNames[kind]);
      });
    }
    return *trigger;
  }
  void Play(const std::vector<FrameFeed>& frames) {
    for (const FrameFeed& frame : frames) {
      frame(feed());
      Step();
    }
  }
  // A touch pressed at from, moved in `steps` equal steps to `to`, released, and a frame after.
  void Stroke(Vector2 from, Vector2 to, int steps) {
    std::vector<FrameFeed> frames{[from](auto& f) { f.BeginTouch(0, from); }};
    // With 0 steps the loop is skipped, so t never divides by zero and the stroke is a press and
    // release in place. With 2 steps t is 0.5 and then 1, so the last move lands exactly on `to`.
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      frames.push_back([from, to, t](auto& f) { f.MoveTouch(0, from + (to - from) * t); });
    }
    frames.push_back([](auto& f) { f.EndTouch(0); });
    // Gives the released touch a frame to leave the input state before another stroke reuses
    // finger 0.
    frames.push_back([](auto&) {});
    Play(frames);
  }
};

TEST_F(EventKinds, AClickDeliversEnterSelectDownPotentialDragUpClickExit) {
  Record("Back/Check");
  auto* toggle = Object("Back/Check")->GetComponent<engine::Toggle>();
  Stroke({100, 700}, {100, 700}, 0);
  EXPECT_EQ(Events(), (Names{"Check:enter", "Check:select", "Check:down", "Check:initialize potential drag",
                             "Check:up", "Check:click", "Check:exit"}));
  EXPECT_TRUE(toggle->isOn()) << "the toggle beside the trigger takes the click too";
}

TEST_F(EventKinds, APressDragReleaseDeliversTheDragAndDropsOnWhatIsUnderThePointer) {
  Record("Back/Far");
  Record("Back/Banner");
  // The first step reaches (625, 1600) and the second ends on Banner at (350, 1300). Far keeps
  // getting the drag while the pointer is over Banner, and gets no click because it is released
  // elsewhere.
  Stroke({900, 1900}, {350, 1300}, 2);
  EXPECT_EQ(Events(), (Names{"Far:enter", "Far:down", "Far:initialize potential drag",
                             // the first step leaves Far for the empty middle of the canvas
                             "Far:exit", "Far:begin drag", "Far:drag",
                             "Banner:enter", "Far:drag",
                             "Far:up", "Banner:drop", "Far:end drag", "Banner:exit"}));
}

TEST_F(EventKinds, ADragBeginsOnceThePointerMovedTheThreshold) {
  Record("Back/Far");
  struct Case {
    int threshold;
    float move;
    bool dragged;
  };
  // 10/9 and 10/10 pin the bound as inclusive: a move equal to the threshold begins the drag. The
  // move runs along x alone, so its length is the distance compared.
  for (const Case& c : {Case{10, 9, false}, Case{10, 10, true}, Case{30, 20, false}, Case{0, 1, true}}) {
    Events().clear();
    events().SetPixelDragThreshold(c.threshold);
    Stroke({880, 1880}, {880 + c.move, 1880}, 1);
    // Far takes its own drag, so it is clicked either way: released over what it pressed.
    const bool began = std::find(Events().begin(), Events().end(), "Far:begin drag") != Events().end();
    EXPECT_EQ(began, c.dragged) << c.threshold << " / " << c.move;
  }
}

// Clears useDragThreshold on every potential drag.
class EagerDrag : public engine::Component, public engine::InitializePotentialDragHandler {
  ENGINE_COMPONENT("Tests.EagerDrag")

 public:
  void OnInitializePotentialDrag(engine::PointerEventData& data) override { data.useDragThreshold = false; }
};

TEST_F(EventKinds, APotentialDragHandlerCanLetTheDragBeginAtTheFirstMovement) {
  Record("Back/Far");
  Object("Back/Far")->AddComponent<EagerDrag>();
  // One pixel would normally be too short: the list test in event_system_test.cpp moves 6 pixels
  // without a drag. The flag is cleared while the press is handled, before the move that depends
  // on it.
  Stroke({880, 1880}, {881, 1880}, 1);
  EXPECT_NE(std::find(Events().begin(), Events().end(), "Far:begin drag"), Events().end());
}

TEST_F(EventKinds, TheWheelScrollsTheElementUnderTheMouseOrItsNearestAncestorThatTakesIt) {
  engine::EventTrigger& list = Record("Back/List");
  float notches = 0;
  list.entry(EventTriggerType::Scroll).AddListener([&](const engine::BaseEventData& data) {
    // scrollDelta belongs to the pointer record, so the base record is cast; the reference form
    // throws if another record type arrives.
    notches = dynamic_cast<const engine::PointerEventData&>(data).scrollDelta.y;
  });
  // Move and notch share a frame, and the enter still precedes the scroll, so hover is brought up
  // to date first.
  Play({[](auto& f) { f.MoveMouse({900, 700}); f.Scroll(-2); }});  // over List's child Item
  EXPECT_EQ(Events(), (Names{"List:enter", "List:scroll"}));
  EXPECT_EQ(notches, -2);
  Events().clear();
  Play({[](auto& f) { f.MoveMouse({300, 700}); }, [](auto& f) { f.Scroll(1); }});
  EXPECT_EQ(Events(), (Names{"List:exit"})) << "a scroll over nothing goes nowhere";
}

TEST_F(EventKinds, SelectionChangesDeliverDeselectThenSelectAndTheSelectedObjectGetsUpdatesAndKeys) {
  Record("Back/Button");
  engine::EventTrigger& check = Record("Back/Check");
  int updates = 0;
  engine::MoveDirection moved = engine::MoveDirection::None;
  check.entry(EventTriggerType::UpdateSelected).AddListener([&](const auto&) { ++updates; });
  check.entry(EventTriggerType::Move).AddListener([&](const engine::BaseEventData& data) {
    moved = dynamic_cast<const engine::AxisEventData&>(data).moveDir;
  });
  // Keeps both selection kinds whatever is asked for, plus the given kind. ":none" ends no entry,
  // so it leaves the selection changes alone. The colon matters, as "deselect" also ends in
  // "select".
  const auto only = [](const std::string& kind) {
    Names out;
    for (const std::string& e : Events()) {
      if (e.ends_with(":select") || e.ends_with(":deselect") || e.ends_with(kind)) out.push_back(e);
    }
    return out;
  };

  Stroke({450, 1000}, {450, 1000}, 0);
  Stroke({100, 700}, {100, 700}, 0);
  EXPECT_EQ(only(":none"), (Names{"Button:select", "Button:deselect", "Check:select"}));
  // The strokes above have already produced updates, so only the difference over the two idle
  // frames is checked.
  const int before = updates;
  Play({[](auto&) {}, [](auto&) {}});
  EXPECT_EQ(updates - before, 2) << "one update a frame";

  Events().clear();
  // RightArrow held: a move at once, none before the repeat delay, then repeats; Return and Escape.
  Play({[](auto& f) { f.KeyDown(engine::KeyCode::RightArrow); }});
  EXPECT_EQ(moved, engine::MoveDirection::Right);
  for (int i = 0; i < 20; ++i) Step();  // 0.4 s
  EXPECT_EQ(only(":move"), (Names{"Check:move"}));
  // Now about 0.8 s into the hold. Only a lower bound is checked, which leaves the repeat rate
  // open.
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_GE(only(":move").size(), 2u) << "held past the repeat delay";
  Events().clear();
  // The arrow goes up in the frame Return goes down; still held, it could add repeated moves to
  // the exact list below.
  Play({[](auto& f) { f.KeyUp(engine::KeyCode::RightArrow); f.KeyDown(engine::KeyCode::Return); },
        [](auto& f) { f.KeyUp(engine::KeyCode::Return); f.KeyDown(engine::KeyCode::Escape); }});
  EXPECT_EQ(Events(), (Names{"Check:submit", "Check:cancel"}));

  Events().clear();
  Stroke({300, 700}, {300, 700}, 0);
  EXPECT_EQ(only(":none"), (Names{"Check:deselect"})) << "a press on nothing clears the selection";
  // The log is not cleared first, so the earlier deselect remains and a submit would appear as a
  // second entry.
  Play({[](auto& f) { f.KeyDown(engine::KeyCode::Return); }});
  EXPECT_EQ(only(":submit"), (Names{"Check:deselect"})) << "no selected object: no submit";
}

TEST_F(EventKinds, AClickInARowOnTheSameElementCountsUp) {
  engine::EventTrigger& button = Record("Back/Button");
  std::vector<int> counts;
  button.entry(EventTriggerType::PointerClick).AddListener([&](const engine::BaseEventData& data) {
    counts.push_back(dynamic_cast<const engine::PointerEventData&>(data).clickCount);
  });
  Stroke({450, 1000}, {450, 1000}, 0);
  Stroke({450, 1000}, {450, 1000}, 0);
  // Clicks one and two are 3 frames, 0.06 s, apart and count as a row; the third follows 33
  // frames, 0.66 s, after the second and starts again at 1.
  for (int i = 0; i < 30; ++i) Step();  // 0.6 s apart
  Stroke({450, 1000}, {450, 1000}, 0);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

}  // namespace
}  // namespace uitest
