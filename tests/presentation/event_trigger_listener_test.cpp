// EventTriggerListener driven by the event system with Lua handlers: the slot of each kind number,
// a click-only listener that ignores the rest, clicks suppressed between begin-drag and end-drag,
// kind 13 and kind 16, the records handlers get, and no handler after application quit.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "presentation/event_trigger_listener.h"
#include "tests/presentation/event_trigger_scene.h"
#include "tests/support/lua_api_fixture.h"

namespace pointertest {
namespace {

using Common::Utils::EventTriggerListener;

// Puts an EventTriggerListener on the scene's Card and records what its Lua handlers receive. The
// constructor builds the scene and leaves the globals seen, card, listener and recorder in the Lua
// state. The tests then fill handler slots, either as fields or through SetEventHandle, and raise
// events by touch, by keys or by calling the listener directly. Handlers append to seen, which
// Seen() joins into one string, so order and number of calls are checked together.
class EventTriggerListenerTest : public PointerSceneTest {
 protected:
  EventTriggerListenerTest() {
    BuildScene();
    // The chunk looks Card up below Canvas, so it has to run after BuildScene. These names are
    // globals because later Run calls use them.
    lua_.Run(R"(
      seen = {}
      card = engine.GameObject.Find("Canvas").transform:Find("Card").gameObject
      listener = Common.Utils.EventTriggerListener.Get(card)
      function recorder(what)
        return function(go, data) seen[#seen + 1] = go.name .. ":" .. what end
      end)");
  }
  // Gives "" when no handler has run, which is how the tests state that an event was held back.
  std::string Seen() { return lua_.Str("table.concat(seen, ' ')"); }

  // As a member of the derived class it is built after the engine fixture and destroyed before it.
  luaapitest::HostApiLua lua_;
};

TEST_F(EventTriggerListenerTest, EachKindNumberFillsItsSlotCancelIsIgnoredAndNilClears) {
  // The entry with key 0 is explicit and the others count from 1, so slots[kind] is the field for
  // that kind: 4 is onClick, 13 is onBeginDrag. The inner loop looks for the same closure in the
  // other slots and notes a stray one as, say, "13->5".
  lua_.Run(R"(
    local slots = {[0] = "onEnter", "onExit", "onDown", "onUp", "onClick", "onDrag", "onDrop", "onScroll",
                   "onUpdateSelect", "onSelect", "onDeSelect", "onMove", "onInitializePotentialDrag", "onBeginDrag",
                   "onDragEnd", "onSubmit"}
    wrong = {}
    for kind = 0, 15 do
      local f = function() return kind end  -- a closure of its own for each kind
      listener:SetEventHandle(kind, f)
      if listener[slots[kind]] ~= f then wrong[#wrong + 1] = kind end
      for other = 0, 15 do
        if other ~= kind and listener[slots[other]] == f then wrong[#wrong + 1] = kind .. "->" .. other end
      end
    end
    cancel = function() return "cancel" end
    listener:SetEventHandle(16, cancel)
    for kind = 0, 15 do if listener[slots[kind]] == cancel then wrong[#wrong + 1] = "16->" .. kind end end
    listener:SetEventHandle(4, nil)
  )");
  EXPECT_EQ(lua_.Str("table.concat(wrong, ' ')"), "");
  // The loop had put a handler in slot 4, so nil here comes from the last SetEventHandle call.
  EXPECT_EQ(lua_.Str("listener.onClick"), "nil") << "a nil handle clears the slot";
}

TEST_F(EventTriggerListenerTest, AClickOnlyListenerIgnoresTheRestAndADragIsNoClickButTheNextTapIs) {
  // math.floor turns the coordinates into integers, so they print as 200 and not 200.0.
  lua_.Run(R"(listener.onClick = function(go, data)
    seen[#seen + 1] = go.name .. ":click@" .. math.floor(data.position.x) .. "," .. math.floor(data.position.y)
  end)");
  Tap(kCardCentre);
  EXPECT_EQ(Seen(), "Card:click@200,1000");
  lua_.Run("seen = {}");
  // Four moves of 10 pixels end at x = 240, inside the card's [150,250). Press and release are
  // therefore on the same object, and only the drag can be what holds the click back.
  Drag(kCardCentre, kCardCentre + engine::Vector2{40, 0}, 4);  // released still over the card
  EXPECT_EQ(Seen(), "") << "the press became a drag";
  Drag(kCardCentre, kSlotCentre, 3);
  EXPECT_EQ(Seen(), "") << "nor does a drag and drop elsewhere reach onClick";
  // Shows that the dragging state does not outlast the gesture.
  Tap(kCardCentre);
  EXPECT_EQ(Seen(), "Card:click@200,1000");
}

TEST_F(EventTriggerListenerTest, AClickDeliveredBetweenBeginDragAndEndDragIsIgnored) {
  // Calling the On... methods directly leaves the event system out, so the listener's own
  // m_Draging decides. The first click falls while it is set and is dropped; the second comes
  // after OnEndDrag and is the one recorded.
  lua_.Run(R"(
    listener.onClick = recorder("click")
    local data = engine.PointerEventData.New()
    listener:OnBeginDrag(data)
    listener:OnPointerClick(data)
    dragging = listener.m_Draging
    listener:OnEndDrag(data)
    listener:OnPointerClick(data))");
  EXPECT_EQ(lua_.Str("dragging"), "true");
  EXPECT_EQ(Seen(), "Card:click");
}

TEST_F(EventTriggerListenerTest, KindThirteenTakesBeginDragWhileDragEventsStayWithOnDrag) {
  lua_.Run(R"(
    listener.onDrag = recorder("drag")
    listener:SetEventHandle(13, function(go, data)
      seen[#seen + 1] = go.name .. ":begin" .. (data.dragging and " dragging" or "")
    end)
    listener:SetEventHandle(16, recorder("cancel")))");
  // Three moves of 20 pixels give three drag records, and the begin record precedes them with
  // data.dragging already set.
  Drag(kCardCentre, kCardCentre + engine::Vector2{60, 0}, 3);
  EXPECT_EQ(Seen(), "Card:begin dragging Card:drag Card:drag Card:drag");
}

TEST_F(EventTriggerListenerTest, SelectionHandlersGetTheBaseRecordAndMovesTheAxisRecord) {
  lua_.Run(R"(
    listener.onSelect = recorder("select")
    listener.onMove = function(go, data) seen[#seen + 1] = go.name .. ":move " .. data.moveDir end
    listener:SetEventHandle(16, recorder("cancel"))
    engine.EventSystem.current:SetSelectedGameObject(card))");
  // Keys go to the selected object, so the card must be selected first. Both keys are down before
  // the single Step.
  feed().KeyDown(engine::KeyCode::LeftArrow);
  feed().KeyDown(engine::KeyCode::Escape);
  Step();
  // moveDir reaches Lua as a number, hence the cast of the enum.
  EXPECT_EQ(Seen(), "Card:select Card:move " + std::to_string(static_cast<int>(engine::MoveDirection::Left)))
      << "a cancel reaches no handler";
}

// Clicks the card's listener as it is disabled, which at quit comes after every quit hook.
class ClickOnDisable : public engine::Component {
  ENGINE_COMPONENT("Tests.ClickOnDisable")

 public:
  // Not owned; null until the test sets it, which is after the component has been added, so
  // OnDisable checks it.
  EventTriggerListener* listener = nullptr;

 protected:
  void OnDisable() override {
    if (listener) listener->OnPointerClick(engine::PointerEventData());
  }
};

TEST_F(EventTriggerListenerTest, AfterApplicationQuitNoHandlerIsCalled) {
  // With a handler in place, an empty record after Quit cannot be put down to an unfilled slot.
  lua_.Run(R"(listener.onClick = recorder("click"))");
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<ClickOnDisable>();
  probe->listener = Object("Card")->GetComponent<EventTriggerListener>();
  engine_->Quit();
  EXPECT_EQ(Seen(), "");
}

TEST_F(EventTriggerListenerTest, AHandlerErrorIsLoggedAndTheEventSystemGoesOn) {
  // Down comes before click in the same tap, so the recorded click shows that the error did not
  // cut the tap short.
  lua_.Run(R"(listener.onDown = function() error("boom") end; listener.onClick = recorder("click"))");
  Tap(kCardCentre);
  EXPECT_EQ(Seen(), "Card:click");
  EXPECT_TRUE(log_->Contains("boom")) << "logged";
}

}  // namespace
}  // namespace pointertest
