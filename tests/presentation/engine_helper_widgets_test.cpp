// EngineHelper's widget handler setters: forwarding, replacement by a later setter, clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "presentation/engine_helper.h"
#include "tests/support/engine_fixture.h"

using Common::Utils::EngineHelper;
using engine::GameObject;

namespace {

// Checks the setters that attach one callback to a widget's event, with real widgets and no
// script. The main test describes each widget as a WidgetCase of small functions and runs the same
// steps on all of them: add a foreign listener, wire twice, fire, clear, fire again. What arrives
// is collected in a vector of "<tag>:<value>" strings, so the tag tells which wiring ran. The
// other tests cover the name a button sends and widgets that are missing or destroyed.
class EngineHelperWidgetsTest : public testsupport::EngineTest {};

// One widget event under test: how to wire a handler that records "<tag>:<value>" (or clear with
// record == nullptr), how to make the widget raise its event, and what the handler then receives.
struct WidgetCase {
  const char* name;
  // Wiring again must replace the earlier handler; the tag makes it visible which of the two
  // answered.
  std::function<void(std::vector<std::string>* record, std::string tag)> wire;
  std::function<void()> addForeignListener;  // a listener added by other code at run time
  std::function<void(int round)> fire;       // round makes each firing a real change
  // The text after the tag for the same round; it has to follow the values that fire sets.
  std::function<std::string(int round)> expected;
  std::function<size_t()> listeners;
};

// A callback recording "<tag>:<shown value>"; an empty callback when record is nullptr.
template <typename Arg>
std::function<void(Arg)> Recorder(std::vector<std::string>* record, std::string tag, std::string (*show)(Arg)) {
  // An empty std::function is what the setters take as "no callback", so this is the clearing
  // case.
  if (!record) return {};
  // Holds the bare pointer, so the vector must outlive the listener. The main test meets this by
  // clearing the handler before its record goes out of scope.
  return [record, tag, show](Arg v) { record->push_back(tag + ":" + show(v)); };
}

// These turn each event's argument into text. Recorder deduces its Arg from their parameter, so
// the callback it builds has exactly the type they take.
std::string ShowString(const std::string& s) { return s; }
std::string ShowFloat(float v) { return std::to_string(v); }
std::string ShowBool(bool v) { return v ? "on" : "off"; }
std::string ShowInt(int v) { return std::to_string(v); }

TEST_F(EngineHelperWidgetsTest, EachSetterForwardsReplacesEarlierListenersAndClearsWithoutCallback) {
  GameObject* obj = GameObject::Create("OkButton");
  auto* button = obj->AddComponent<engine::Button>();
  auto* slider = obj->AddComponent<engine::Slider>();
  auto* toggle = obj->AddComponent<engine::Toggle>();
  auto* input = obj->AddComponent<engine::InputField>();
  auto* dropdown = obj->AddComponent<engine::Dropdown>();
  // Three options make indices 1 and 2, the ones the dropdown case selects, valid.
  dropdown->SetOptions({"a", "b", "c"});
  // The slider case sets 1.5 and then 2.5, which must lie inside this range to arrive unchanged.
  slider->SetRange(0, 10);

  // The functions capture the widget pointers by reference, so the table must not outlive this
  // test's locals. Each foreign listener fails the test if it is still attached when its event
  // fires.
  const WidgetCase cases[] = {
      {"button",
       [&](auto* r, std::string t) { EngineHelper::SetButtonClickHandler(button, Recorder(r, t, ShowString)); },
       [&] { button->onClick.AddListener([] { FAIL() << "foreign listener kept"; }); },
       [&](int) { button->Click(); }, [](int) { return std::string("OkButton"); },
       [&] { return button->onClick.ListenerCount(); }},
      {"slider",
       [&](auto* r, std::string t) {
         EngineHelper::SetSliderValueChangeHandler(slider, Recorder(r, t, ShowFloat));
       },
       [&] { slider->onValueChanged.AddListener([](float) { FAIL() << "foreign listener kept"; }); },
       [&](int round) { slider->SetValue(1.5f + round); }, [](int round) { return ShowFloat(1.5f + round); },
       [&] { return slider->onValueChanged.ListenerCount(); }},
      {"toggle",
       [&](auto* r, std::string t) {
         EngineHelper::SetToggleValueChangeHandler(toggle, Recorder(r, t, ShowBool));
       },
       [&] { toggle->onValueChanged.AddListener([](bool) { FAIL() << "foreign listener kept"; }); },
       [&](int round) { toggle->SetIsOn(round % 2 == 0); }, [](int round) { return ShowBool(round % 2 == 0); },
       [&] { return toggle->onValueChanged.ListenerCount(); }},
      {"text input value",
       [&](auto* r, std::string t) { EngineHelper::SetTextInputValueChangeHandler(input, Recorder(r, t, ShowString)); },
       [&] { input->onValueChanged.AddListener([](const std::string&) { FAIL() << "foreign listener kept"; }); },
       [&](int round) { input->SetText("typed" + std::to_string(round)); },
       [](int round) { return "typed" + std::to_string(round); },
       [&] { return input->onValueChanged.ListenerCount(); }},
      {"text input end edit",
       [&](auto* r, std::string t) { EngineHelper::SetTextInputEndEditHandler(input, Recorder(r, t, ShowString)); },
       [&] { input->onEndEdit.AddListener([](const std::string&) { FAIL() << "foreign listener kept"; }); },
       [&](int round) {
         // Setting the text without notifying keeps the value event quiet, so the end of the edit
         // is the event under test; it delivers the text as it stands then.
         input->SetTextWithoutNotify("final" + std::to_string(round));
         input->EndEdit();
       },
       [](int round) { return "final" + std::to_string(round); }, [&] { return input->onEndEdit.ListenerCount(); }},
      {"dropdown",
       [&](auto* r, std::string t) {
         EngineHelper::SetDropdownValueChangeHandler(dropdown, Recorder(r, t, ShowInt));
       },
       [&] { dropdown->onValueChanged.AddListener([](int) { FAIL() << "foreign listener kept"; }); },
       [&](int round) { dropdown->SetValue(round % 2 == 0 ? 2 : 1); },
       [](int round) { return ShowInt(round % 2 == 0 ? 2 : 1); },
       [&] { return dropdown->onValueChanged.ListenerCount(); }},
  };

  for (const WidgetCase& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<std::string> record;
    // The foreign listener goes in first, so that the setter has something to remove that it did
    // not add itself.
    k.addForeignListener();
    k.wire(&record, "first");
    k.wire(&record, "second");
    // Three listeners were attached in turn, and the last one must have displaced both the foreign
    // and the first.
    EXPECT_EQ(k.listeners(), 1u);
    k.fire(0);
    // Comparing the whole vector also rules out a second call: for the slider it must be exactly
    // "second:" and the text of 1.5.
    EXPECT_EQ(record, std::vector<std::string>{"second:" + k.expected(0)});

    k.wire(nullptr, "");  // no callback: only clears
    EXPECT_EQ(k.listeners(), 0u);
    // Round 1 gives a different value from round 0, so the widget does raise its event and the
    // unchanged record shows that nobody was listening.
    k.fire(1);
    EXPECT_EQ(record.size(), 1u);
  }
}

TEST_F(EngineHelperWidgetsTest, ButtonHandlerSendsTheNameTheObjectHasWhenClicked) {
  GameObject* obj = GameObject::Create("Before");
  auto* button = obj->AddComponent<engine::Button>();
  std::string got;
  EngineHelper::SetButtonClickHandler(button, [&](const std::string& name) { got = name; });
  // Renamed between wiring and click: the handler must read the name at the time of the click, not
  // keep the one it saw when it was set.
  obj->SetName("After");
  button->Click();
  EXPECT_EQ(got, "After");
}

TEST_F(EngineHelperWidgetsTest, SettersIgnoreMissingAndDestroyedWidgets) {
  EngineHelper::SetButtonClickHandler(nullptr, [](const std::string&) {});
  EngineHelper::SetSliderValueChangeHandler(nullptr, [](float) {});
  EngineHelper::SetToggleValueChangeHandler(nullptr, [](bool) {});
  EngineHelper::SetTextInputValueChangeHandler(nullptr, [](const std::string&) {});
  EngineHelper::SetTextInputEndEditHandler(nullptr, [](const std::string&) {});
  EngineHelper::SetDropdownValueChangeHandler(nullptr, [](int) {});

  auto* button = GameObject::Create("b")->AddComponent<engine::Button>();
  engine::Destroy(button);
  EngineHelper::SetButtonClickHandler(button, [](const std::string&) {});
  // The button is read after Destroy and before the next step, so this relies on Destroy not
  // freeing the component on the spot.
  EXPECT_EQ(button->onClick.ListenerCount(), 0u);
  Step();
}

}  // namespace
