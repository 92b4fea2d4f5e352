// The overlay that hands presses, releases and clicks on to the stacked buttons under it: how deep,
// what the filter keeps out, submit before click with a depth count each, and PassEvent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "presentation/event_trigger_listener.h"
#include "presentation/pass_event_hander.h"
#include "tests/presentation/event_trigger_scene.h"

namespace pointertest {
namespace {

using Common::Utils::EventTriggerListener;
using Common::Utils::PassEventHander;
using Names = std::vector<std::string>;

class PassEventTest : public PointerSceneTest {
 protected:
  // Listeners on A, B and C recording down, up, submit and click as "A:click".
  void RecordStack() {
    for (const char* name : {"A", "B", "C"}) {
      EventTriggerListener* listener = EventTriggerListener::Get(Object(name));
      for (auto [kind, what] : {std::pair{2, "down"}, {3, "up"}, {15, "submit"}, {4, "click"}}) {
        listener->SetEventHandle(kind, [this, what](engine::GameObject* go, const engine::BaseEventData&) {
          seen_.push_back(go->name() + ":" + what);
        });
      }
    }
  }
  Names Clicked() {
    Names out;
    for (const std::string& s : seen_) {
      if (s.ends_with(":click")) out.push_back(s.substr(0, s.find(':')));
    }
    return out;
  }

  Names seen_;
};

TEST_F(PassEventTest, ATapOnTheOverlayReachesAsManyObjectsBelowAsItsDepthSaysButNotTheFilteredOnes) {
  struct Case {
    const char* fields;
    bool filterAByCode;
    Names clicked;
  };
  const Case cases[] = {
      {"", false, {"A"}},
      {R"("depth": 2)", false, {"A", "B"}},
      {R"("depth": 2)", true, {"B", "C"}},
      {R"("depth": 2, "filter": ["A"])", false, {"B", "C"}},
      {R"("depth": 5, "filter": ["A", "B", "C"])", false, {}},
  };
  for (const Case& c : cases) {
    BuildScene(c.fields);
    RecordStack();
    if (c.filterAByCode) Object("Overlay")->GetComponent<PassEventHander>()->SetFilter({Object("A")});
    seen_.clear();
    Tap(kStackCentre);
    EXPECT_EQ(Clicked(), c.clicked) << c.fields << (c.filterAByCode ? " and A filtered by code" : "");
    engine::Destroy(Object("Canvas"));
    engine::Destroy(engine::GameObject::Find("EventSystem"));
    Step();
  }
}

TEST_F(PassEventTest, PressReleaseAndClickAreForwardedAndAClickIsSubmitThenClickEachWithItsOwnDepth) {
  BuildScene(R"("depth": 2)");
  RecordStack();
  int clicks_of_b = 0;
  Object("B")->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks_of_b; });
  Tap(kStackCentre);
  EXPECT_EQ(seen_, (Names{"A:down", "B:down", "A:up", "B:up", "A:submit", "B:submit", "A:click", "B:click"}));
  EXPECT_EQ(clicks_of_b, 1) << "the button below is clicked once";
}

TEST_F(PassEventTest, PassEventReachesEveryObjectUnderThePointerButTheHitOne) {
  BuildScene();
  RecordStack();
  engine::PointerEventData data;
  data.position = kStackCentre;
  data.pointerCurrentRaycast.gameObject = Object("Overlay");
  EventTriggerListener::PassEvent(engine::EventTriggerType::PointerClick, data);
  EXPECT_EQ(Clicked(), (Names{"A", "B", "C"})) << "no depth limit";
  seen_.clear();
  data.position = kCardCentre;
  data.pointerCurrentRaycast.gameObject = nullptr;
  EventTriggerListener::PassEvent(engine::EventTriggerType::PointerClick, data);
  EXPECT_TRUE(seen_.empty()) << "nothing with a handler under the card";
}

TEST_F(PassEventTest, AnEventThatComesBackToTheOverlayIsNotForwardedAgain) {
  BuildScene(R"("depth": 2)");
  RecordStack();
  engine::PointerEventData data;
  data.position = kStackCentre;
  data.pointerCurrentRaycast.gameObject = Object("A");  // the overlay is not the reported hit
  EventTriggerListener::PassEvent(engine::EventTriggerType::PointerClick, data);
  // The overlay forwards once to the two below it but A; PassEvent itself goes on to B and C.
  EXPECT_EQ(Clicked(), (Names{"B", "C", "B", "C"}));
}

}  // namespace
}  // namespace pointertest
