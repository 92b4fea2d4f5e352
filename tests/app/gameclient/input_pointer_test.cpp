// --input press, release, scroll and drag on named objects: each lands at the centre of the
// object's screen rectangle (or at a position) and reaches the event system; the new kinds' bad
// values are refused naming the member, and a missing object drops the event with a warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gameclient/input/input_script.h"
#include "app/gameclient/input/input_script_player.h"
#include "engine/content/object_template.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_trigger.h"
#include "tests/support/engine_fixture.h"

namespace {

using Names = std::vector<std::string>;

// A 1000 × 2000 screen, canvas units = pixels: Card centred at (200, 1000), Slot at (800, 1000),
// List at (500, 1500); Off is inactive.
const char* kHud = R"({ "name": "Hud", "rect": true,
  "components": [ {"type": "Canvas"}, {"type": "GraphicRaycaster"} ],
  "children": [
    { "name": "Card", "transform": {"anchoredPosition": [-300, 0], "sizeDelta": [100, 100]},
      "components": [ {"type": "Image"}, {"type": "EventTrigger"} ] },
    { "name": "Slot", "transform": {"anchoredPosition": [300, 0], "sizeDelta": [100, 100]},
      "components": [ {"type": "Image"}, {"type": "EventTrigger"} ] },
    { "name": "List", "transform": {"anchoredPosition": [0, 500], "sizeDelta": [200, 200]},
      "components": [ {"type": "Image"}, {"type": "EventTrigger"} ] },
    { "name": "Off", "active": false, "components": [ {"type": "Image"} ] } ] })";
const char* kEventSystem = R"({ "name": "EventSystem", "components": [ {"type": "EventSystem"} ] })";

// Puts listeners on Card, Slot and List that append "name:event" to seen_. Play then runs a script
// through the player, and the tests compare the whole sequence.
class InputPointer : public testsupport::EngineTest {
 protected:
  InputPointer() {
    engine::RegisterEngineComponents();
    engine_->screen().SetSize(1000, 2000);
    for (const char* text : {kHud, kEventSystem}) (*engine::ObjectTemplate::Parse(text))->Instantiate();
    using K = engine::EventTriggerType;
    // Off is left out: it has no EventTrigger to listen on.
    for (const char* name : {"Card", "Slot", "List"}) {
      auto* trigger = engine::GameObject::Find("Hud")->transform()->Find(name)->gameObject()->GetComponent<engine::EventTrigger>();
      // The first element spells out std::pair because the loop deduces the list's type from it;
      // the bare braces that follow cannot supply one.
      for (auto [kind, what] : {std::pair{K::PointerDown, "down"}, {K::PointerUp, "up"}, {K::BeginDrag, "begin drag"},
                                {K::EndDrag, "end drag"}, {K::Drop, "drop"}, {K::PointerClick, "click"}}) {
        // name and what are pointers to literals and are captured by copy, so the listener stays
        // valid after both loops end.
        trigger->entry(kind).AddListener([this, name, what](const engine::BaseEventData&) {
          seen_.push_back(std::string(name) + ":" + what);
        });
      }
      // Scroll has its own listener because it also records the amount, cut to a whole number: two
      // notches down gives "scroll -2". The cast to a reference throws if the event is not a
      // pointer event.
      trigger->entry(K::Scroll).AddListener([this, name](const engine::BaseEventData& data) {
        seen_.push_back(std::string(name) + ":scroll " +
                        std::to_string(static_cast<int>(dynamic_cast<const engine::PointerEventData&>(data).scrollDelta.y)));
      });
    }
  }

  // Plays the events (frames counted from the next one) over `frames` frames.
  void Play(const std::string& events, int frames) {
    std::string error;
    auto parsed = gameclient::ParseInputScript(R"({"events": [)" + events + "]}", &error);
    ASSERT_TRUE(parsed) << error;
    gameclient::InputScriptPlayer player(*engine_, std::move(*parsed));
    // Enabled again, the event system steps after the player, as in a run (where the scene comes
    // after it), so what the player feeds counts in the same frame.
    engine::GameObject* events = engine::GameObject::Find("EventSystem");
    events->SetActive(false);
    events->SetActive(true);
    Step(frames);
  }

  // One list for all objects, in order of arrival, so a comparison covers the order between
  // objects and any extra event.
  Names seen_;
};

// Covers both ways to name a place: the path Hud/Card, and [800, 1000], which is Slot's centre.
// The second release gives only a finger and still ends on Slot, so it lifts where that finger was
// pressed.
TEST_F(InputPointer, PressAndReleaseOnNamedObjectsOrPositions) {
  Play(R"({"frame": 1, "press": "Hud/Card"}, {"frame": 2, "release": {"on": "Hud/Card"}},
          {"frame": 3, "press": {"on": [800, 1000], "finger": 2}}, {"frame": 4, "release": {"finger": 2}})",
       5);
  EXPECT_EQ(seen_, (Names{"Card:down", "Card:up", "Card:click", "Slot:down", "Slot:up", "Slot:click"}));
}

// The press comes at frame 1, four moves of 150 pixels take x from 200 to 800 in frames 2 to 5,
// and the release comes at frame 6. The expected list has the drop between Card's up and its end
// drag, and no click.
TEST_F(InputPointer, ADragFromANamedObjectToAnotherDropsOnIt) {
  Play(R"({"frame": 1, "drag": {"from": "Hud/Card", "to": "Hud/Slot", "frames": 4}})", 7);
  EXPECT_EQ(seen_, (Names{"Card:down", "Card:begin drag", "Card:up", "Slot:drop", "Card:end drag"}));
}

// [200, 1000] is Card's centre, so the second scroll must reach Card and not List. The opposite
// signs show that the direction is kept.
TEST_F(InputPointer, AScrollOnANamedObjectTurnsTheWheelOverIt) {
  Play(R"({"frame": 1, "scroll": {"on": "Hud/List", "notches": -2}}, {"frame": 2, "scroll": {"on": [200, 1000], "notches": 3}})", 3);
  EXPECT_EQ(seen_, (Names{"List:scroll -2", "Card:scroll 3"}));
}

// Three ways to fail: no such object, an object that exists but is inactive, and an active object
// that is not on a canvas. The first two share one wording; the third has its own.
TEST_F(InputPointer, AnObjectThatIsNotThereWarnsAndDropsTheEvent) {
  Play(R"({"frame": 1, "press": "Hud/Nowhere"}, {"frame": 1, "drag": {"from": "Hud/Off", "to": [0, 0], "frames": 2}},
          {"frame": 2, "scroll": {"on": "EventSystem", "notches": 1}})",
       5);
  // Nothing at all may arrive: the refused drag must not leave a press or a release behind from
  // its later frames.
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(log_->Contains("input: frame 1: events[0]: no active object Hud/Nowhere to press; the event is dropped"));
  EXPECT_TRUE(log_->Contains("input: frame 1: events[1]: no active object Hud/Off to drag; the event is dropped"));
  EXPECT_TRUE(log_->Contains("events[2]: EventSystem is not an interface element on a canvas; nothing to scroll"));
}

// Parsing alone refuses these, so no engine is needed. A press must say where it lands, while a
// release may leave "on" out but not give a negative finger.
TEST(InputPointerScript, BadPressReleaseDragAndScrollValuesAreRefusedNamingTheMember) {
  struct Case {
    const char* event;
    const char* reason;
  };
  const Case cases[] = {
      {R"("press": "")", R"("press" must be [x, y] with two finite numbers, or an object or path, or {"on")"},
      {R"("press": [1])", R"("press" must be [x, y])"},
      {R"("press": {"finger": 1})", R"("press"."on" is missing)"},
      {R"("press": {"on": 5})", R"("press"."on" must be [x, y] with two finite numbers, or an object or path)"},
      {R"("release": {"on": "A", "x": 1})", R"("release" has an unknown member "x")"},
      {R"("release": {"finger": -1})", R"("release"."finger" must be an integer from 0)"},
      {R"("scroll": {"on": "A"})", R"("scroll"."notches" must be a finite number)"},
      {R"("scroll": {"notches": 1})", R"("scroll"."on" must be [x, y])"},
      {R"("scroll": 2)", R"("scroll" must be an object)"},
      {R"("drag": {"from": "A", "to": [1], "frames": 2})", R"("drag"."to" must be [x, y] with two finite numbers, or an object)"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Each case supplies just the member after the frame, giving for example {"events": [{"frame":
    // 1, "press": ""}]}.
    const std::string script = std::string(R"({"events": [{"frame": 1, )") + c.event + "}]}";
    EXPECT_FALSE(gameclient::ParseInputScript(script, &error)) << c.event;
    // Position 0 means the error starts with the text, so a reason in the table may stop early but
    // must match from its first character. An error without the text gives npos and fails too.
    EXPECT_EQ(error.find(std::string("events[0]: ") + c.reason), 0u) << c.event << " -> " << error;
  }
}

}  // namespace
