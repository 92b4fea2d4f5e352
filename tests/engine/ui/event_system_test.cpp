// The event system's frames: taps and mouse clicks reaching the topmost widget, selection on
// press, pointers over the interface, hover, and drags taken from a press.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "tests/engine/ui/ui_scene.h"

namespace uitest {
namespace {

using Names = std::vector<std::string>;
using engine::Vector2;
// What one test frame feeds before it is stepped.
using FrameFeed = std::function<void(engine::InputFeed&)>;

// Feeds touches and mouse input to the scene a frame at a time and checks which widgets are
// clicked, selected, hovered or dragged. Play hands each entry the input feed and then steps, so
// one entry is one frame and calls within it share that frame. Results come from click counters
// returned by reference, from the Events() log and from the event system's own queries. A finger
// id is reused only after its touch has ended and a further frame has passed, which is why many
// sequences finish with an empty frame.
class PointerFrames : public UiSceneTest {
 protected:
  void Play(const std::vector<FrameFeed>& frames) {
    for (const FrameFeed& frame : frames) {
      frame(feed());
      Step();
    }
  }
};

TEST_F(PointerFrames, AReleaseOverThePressedWidgetClicksIt) {
  int& button = CountClicks("Back/Button");
  int& cover = CountClicks("Back/CoverBtn");
  struct Case {
    const char* what;
    std::vector<FrameFeed> frames;
    int button_clicks, cover_clicks;
  };
  // Button spans x 400 to 600 and CoverBtn lies over its right part, so x = 450 presses Button
  // while 550 and 650 press CoverBtn. Each case checks both counters, so a click that went to the
  // wrong widget fails too.
  const Case cases[] = {
      {"a tap on the button",
       {[](auto& f) { f.BeginTouch(0, {450, 1000}); }, [](auto& f) { f.EndTouch(0); }}, 1, 0},
      {"a tap on the half a later sibling covers",
       {[](auto& f) { f.BeginTouch(0, {550, 1000}); }, [](auto& f) { f.EndTouch(0); }}, 0, 1},
      {"a finger down and up within one frame",
       {[](auto& f) { f.BeginTouch(2, {450, 1000}); f.EndTouch(2); }}, 1, 0},
      {"released over another button",
       {[](auto& f) { f.BeginTouch(0, {450, 1000}); }, [](auto& f) { f.MoveTouch(0, {650, 1000}); },
        [](auto& f) { f.EndTouch(0); }}, 0, 0},
      {"a cancelled touch",
       {[](auto& f) { f.BeginTouch(0, {450, 1000}); }, [](auto& f) { f.CancelTouch(0); }}, 0, 0},
      {"a mouse click",
       {[](auto& f) { f.MoveMouse({650, 1000}); f.MouseDown(0); }, [](auto& f) { f.MouseUp(0); }}, 0, 1},
  };
  for (const Case& c : cases) {
    // The counters are references to what the click listeners increment, so assigning zero here
    // resets them for the next case.
    button = cover = 0;
    Play(c.frames);
    Step();  // the ended touch leaves the input state
    EXPECT_EQ(button, c.button_clicks) << c.what;
    EXPECT_EQ(cover, c.cover_clicks) << c.what;
  }
}

TEST_F(PointerFrames, ATapFlipsAToggle) {
  auto* toggle = Object("Back/Check")->GetComponent<engine::Toggle>();
  for (bool expected : {true, false}) {
    // The same finger taps twice; the empty third frame separates the first tap's release from the
    // second press.
    Play({[](auto& f) { f.BeginTouch(0, {100, 700}); }, [](auto& f) { f.EndTouch(0); }, [](auto&) {}});
    EXPECT_EQ(toggle->isOn(), expected);
  }
}

TEST_F(PointerFrames, APressSelectsTheWidgetAndAPressElsewhereClearsTheSelection) {
  Play({[](auto& f) { f.BeginTouch(0, {450, 1000}); }});
  EXPECT_EQ(events().currentSelectedGameObject(), Object("Back/Button")) << "selected on the press, before the release";
  // A second finger makes the press on empty canvas, one frame after the first is lifted.
  Play({[](auto& f) { f.EndTouch(0); }, [](auto& f) { f.BeginTouch(1, {300, 700}); }});
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
  Object("Back/Button")->GetComponent<engine::Button>()->SetInteractable(false);
  // The selection is already empty here, so it stays null only if this press selects nothing.
  Play({[](auto& f) { f.EndTouch(1); }, [](auto& f) { f.BeginTouch(0, {450, 1000}); }});
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr) << "a widget that is not interactable is not selected";
}

TEST_F(PointerFrames, PointersOverTheInterfaceByFingerAndForTheMouse) {
  Play({[](auto& f) { f.BeginTouch(3, {450, 1000}); f.MoveMouse({100, 1000}); }});
  EXPECT_TRUE(events().IsPointerOverGameObject(3));
  EXPECT_FALSE(events().IsPointerOverGameObject(4)) << "a finger that is not down";
  EXPECT_TRUE(events().IsPointerOverGameObject()) << "the mouse over Caption";
  // Finger 3 is still down from its press on Button, so the answer follows where a pointer is now
  // and not where it was pressed.
  Play({[](auto& f) { f.MoveTouch(3, {300, 700}); f.MoveMouse({300, 700}); }});
  EXPECT_FALSE(events().IsPointerOverGameObject(3));
  EXPECT_FALSE(events().IsPointerOverGameObject(-1));
}

TEST_F(PointerFrames, HoverEntersAndExitsAsTheMouseMoves) {
  Play({[](auto& f) { f.MoveMouse({450, 1000}); }});
  EXPECT_EQ(Events(), (Names{"Button:enter"}));
  Events().clear();
  // Down and up cause no exit, because the mouse stays over Button after its release; a lifted
  // touch, in contrast, does exit.
  Play({[](auto& f) { f.MouseDown(0); }, [](auto& f) { f.MouseUp(0); }, [](auto& f) { f.MoveMouse({650, 1000}); },
        [](auto& f) { f.MoveMouse({300, 700}); }});
  EXPECT_EQ(Events(), (Names{"Button:down", "Button:up", "Button:exit", "CoverBtn:enter", "CoverBtn:exit"}));
}

TEST_F(PointerFrames, AMoveFromAPressPastTheThresholdDragsTheListInsteadOfClickingItsItem) {
  int& item = CountClicks("Back/List/Item");
  struct Case {
    float step;  // pixels right per frame, three frames
    Names events;
    int clicks;
  };
  // Three steps of 2 make 6 pixels, below the threshold, so Item is clicked. A step of 10 begins
  // the drag on the first move, and List, the parent, takes it, which costs Item its click. The
  // logged 10 is the movement of each frame, not the total of 10, 20, 30.
  const Case cases[] = {
      {2, {}, 1},
      {10, {"List:begin drag", "List:drag 10", "List:drag 10", "List:drag 10", "List:end drag"}, 0},
  };
  for (const Case& c : cases) {
    Events().clear();
    item = 0;
    std::vector<FrameFeed> frames{[](auto& f) { f.BeginTouch(0, {900, 700}); }};
    // The loop counter is captured by value because the lambdas run after the loop; c can be a
    // reference as it outlives Play.
    for (int i = 1; i <= 3; ++i) frames.push_back([&c, i](auto& f) { f.MoveTouch(0, {900 + c.step * i, 700}); });
    frames.push_back([](auto& f) { f.EndTouch(0); });
    frames.push_back([](auto&) {});
    Play(frames);
    EXPECT_EQ(Events(), c.events) << c.step;
    EXPECT_EQ(item, c.clicks) << c.step;
  }
}

TEST_F(PointerFrames, AWidgetDestroyedWhilePressedIsNotClicked) {
  int& button = CountClicks("Back/Button");
  Play({[](auto& f) { f.BeginTouch(0, {450, 1000}); }});
  engine::Destroy(Object("Back/Button"));
  // A frame passes between the destruction and the release, so the release meets a pressed widget
  // that is already gone.
  Play({[](auto&) {}, [](auto& f) { f.EndTouch(0); }, [](auto&) {}});
  // The counter is read after its widget was destroyed, so its storage must not belong to the
  // widget.
  EXPECT_EQ(button, 0);
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace uitest
