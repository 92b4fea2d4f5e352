// --input clicks: on a canvas the event system hits, a tap at the centre of the named object that
// whatever is topmost there takes; elsewhere the widget itself is clicked, as before.
#include <gtest/gtest.h>

#include <map>

#include "app/gameclient/input/input_script.h"
#include "app/gameclient/input/input_script_player.h"
#include "engine/content/object_template.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

namespace {

// A 1000 × 2000 screen, canvas units = pixels. Cover lies over Btn's centre, Shade (no widget) over
// Under's; the Plain canvas has no raycaster.
const char* kHud = R"({ "name": "Hud", "rect": true,
  "components": [ {"type": "Canvas"}, {"type": "GraphicRaycaster"} ],
  "children": [
    { "name": "Btn", "transform": {"sizeDelta": [200, 200]}, "components": [ {"type": "Image"}, {"type": "Button"} ] },
    { "name": "Cover", "transform": {"anchoredPosition": [50, 0], "sizeDelta": [200, 200]},
      "components": [ {"type": "Image"}, {"type": "Button"} ] },
    { "name": "Open", "transform": {"anchoredPosition": [0, 500], "sizeDelta": [200, 200]},
      "components": [ {"type": "Image"}, {"type": "Button"} ] },
    { "name": "Locked", "transform": {"anchoredPosition": [0, -500], "sizeDelta": [200, 200]},
      "components": [ {"type": "Image"}, {"type": "Button", "interactable": false} ] },
    { "name": "Under", "transform": {"anchoredPosition": [-300, 0], "sizeDelta": [100, 100]},
      "components": [ {"type": "Image"}, {"type": "Button"} ] },
    { "name": "Shade", "transform": {"anchoredPosition": [-300, 0], "sizeDelta": [300, 300]},
      "components": [ {"type": "Image"} ] } ] })";
const char* kPlain = R"({ "name": "Plain", "rect": true, "components": [ {"type": "Canvas"} ],
  "children": [ { "name": "Direct", "components": [ {"type": "Button"} ] } ] })";
const char* kEventSystem = R"({ "name": "EventSystem", "components": [ {"type": "EventSystem"} ] })";

// Builds the three object trees on a fresh engine and counts clicks by object path. A test calls
// Click, which plays a one-event script for a single frame, and then reads clicks_ and the log.
class InputClick : public testsupport::EngineTest {
 protected:
  InputClick() {
    engine::RegisterEngineComponents();
    engine_->screen().SetSize(1000, 2000);
    for (const char* text : {kHud, kPlain, kEventSystem}) (*engine::ObjectTemplate::Parse(text))->Instantiate();
    // Locked gets no listener, so clicks_ cannot show a click on it and its test reads the warning
    // instead. The lambda copies the pointer to the literal, which outlives the loop.
    for (const char* path : {"Hud/Btn", "Hud/Cover", "Hud/Open", "Hud/Under", "Plain/Direct"}) {
      Widget(path)->GetComponent<engine::Button>()->onClick.AddListener([this, path] { ++clicks_[path]; });
    }
  }

  // Splits at the first slash: "Hud/Btn" finds the root Hud, then Btn below its transform. The
  // path must contain a slash and name existing objects, since each result is dereferenced
  // unchecked.
  static engine::GameObject* Widget(const std::string& path) {
    const size_t slash = path.find('/');
    return engine::GameObject::Find(path.substr(0, slash))->transform()->Find(path.substr(slash + 1))->gameObject();
  }

  // Plays a click on target in the next frame.
  void Click(const std::string& target) {
    std::string error;
    // Script frames count from the engine's start, not from the player's creation. The next frame
    // is therefore computed, which lets one test click several times on the same engine.
    const std::string script =
        R"({"events": [{"frame": )" + std::to_string(Frame() + 1) + R"(, "click": ")" + target + R"("}]})";
    auto events = gameclient::ParseInputScript(script, &error);
    ASSERT_TRUE(events) << error;
    // The player must exist before the step that reaches the event's frame, and it goes away when
    // Click returns.
    gameclient::InputScriptPlayer player(*engine_, std::move(*events));
    Step();
  }

  // An entry appears with the first click on a path, so comparing the whole map also catches
  // clicks on objects that should have had none.
  std::map<std::string, int> clicks_;
};

// Btn's centre is (500, 1000). Cover spans x 450 to 650 and comes later among the siblings, so it
// takes that tap. Under's centre (200, 1000) lies in Shade, which spans x 50 to 350 and has no
// button, so nothing is clicked.
TEST_F(InputClick, TheTopmostElementAtTheCentreTakesTheClick) {
  struct Case {
    const char* target;
    const char* clicked;   // "" for none
    const char* hit_line;  // "" when the named object took it
  };
  const Case cases[] = {
      {"Hud/Open", "Hud/Open", ""},
      {"Hud/Btn", "Hud/Cover", "the click on Hud/Btn hit Hud/Cover"},
      {"Hud/Under", "", "the click on Hud/Under hit Hud/Shade"},
      {"Plain/Direct", "Plain/Direct", ""},  // no raycaster on its canvas: clicked directly
  };
  for (const Case& c : cases) {
    // The cases share one engine, so counts and log lines from the case before must go first.
    clicks_.clear();
    log_->Clear();
    Click(c.target);
    std::map<std::string, int> expected;
    // For "" the map must stay empty: an entry holding 0 would not equal a map without that entry.
    if (*c.clicked) expected[c.clicked] = 1;
    EXPECT_EQ(clicks_, expected) << c.target;
    EXPECT_EQ(log_->Contains(" hit "), *c.hit_line != 0) << c.target;
    if (*c.hit_line) {
      EXPECT_TRUE(log_->Contains(c.hit_line)) << c.target;
    }
  }
}

TEST_F(InputClick, AWidgetThatIsNotInteractableWarnsAndWithoutAnEventSystemTheWidgetIsClickedDirectly) {
  Click("Hud/Locked");
  EXPECT_TRUE(log_->Contains("Hud/Locked is not interactable; the click was ignored"));
  // With the event system off there is no hit test, so Btn gets the click although Cover still
  // lies over its centre. In the table above the same target clicks Cover.
  engine::GameObject::Find("EventSystem")->SetActive(false);
  Click("Hud/Btn");
  EXPECT_EQ(clicks_, (std::map<std::string, int>{{"Hud/Btn", 1}}));
}

}  // namespace
