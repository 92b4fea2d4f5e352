// engine.EventSystem and the event records through the script bridge, over the scene of ui_scene.h.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_scene.h"
#include "tests/support/lua_api_fixture.h"

namespace uitest {
namespace {

// Runs Lua chunks against the live scene and checks what they read and change, both through Lua
// globals and through the C++ event system. Each test lets a chunk store its results in globals,
// which Str then evaluates as expressions; locals would be gone once the chunk ends. Input has to
// be fed and stepped before a chunk asks about pointers or the selection.
class EventSystemScript : public UiSceneTest {
 protected:
  luaapitest::HostApiLua lua_;
};

TEST_F(EventSystemScript, RaycastAllGivesTheHitsTopmostFirstAsAList) {
  lua_.Run(R"(
    local data = engine.PointerEventData.New()
    data.position = engine.Vector2(550, 1000)
    local names = {}
    for i, hit in ipairs(engine.EventSystem.current:RaycastAll(data)) do names[i] = hit.gameObject.name end
    hits = table.concat(names, " "))");
  std::string expected;
  // The expected list comes from the C++ hit test of the same point, so the two paths are compared
  // in order as well as content; here that is "CoverBtn Button".
  for (const std::string& name : HitsAt(550, 1000)) expected += (expected.empty() ? "" : " ") + name;
  EXPECT_EQ(lua_.Str("hits"), expected);
  EXPECT_EQ(lua_.Str("#engine.EventSystem.current:RaycastAll(engine.PointerEventData.New())"), "0")
      << "nothing at the origin";
}

TEST_F(EventSystemScript, SelectionPointersOverTheInterfaceAndTheDragThreshold) {
  feed().BeginTouch(3, {450, 1000});
  // The press has to be processed before the script runs, or finger 3 would be over nothing and no
  // button selected.
  Step();
  lua_.Run(R"(
    events = engine.EventSystem.current
    over3, over4, overMouse = events:IsPointerOverGameObject(3), events:IsPointerOverGameObject(4), events:IsPointerOverGameObject()
    pressed = events.currentSelectedGameObject.name
    events:SetSelectedGameObject(engine.GameObject.Find("EventSystem"))
    events.pixelDragThreshold = 25)");
  EXPECT_EQ(lua_.Str("over3"), "true");
  EXPECT_EQ(lua_.Str("over4"), "false");
  EXPECT_EQ(lua_.Str("overMouse"), "false");
  EXPECT_EQ(lua_.Str("pressed"), "Button") << "the press selected the button";
  EXPECT_EQ(events().currentSelectedGameObject()->name(), "EventSystem");
  EXPECT_EQ(events().pixelDragThreshold(), 25);
}

TEST_F(EventSystemScript, RecordsKeepWhatScriptsSetAndAxisRecordsAreBaseRecords) {
  // The raycast is assigned as a plain table with just two fields. useDragThreshold is never set
  // here, so the final "true" is its default.
  lua_.Run(R"(
    local data = engine.PointerEventData.New()
    data.pointerId, data.clickCount, data.dragging = 2, 3, true
    data.pointerCurrentRaycast = {gameObject = engine.GameObject.Find("EventSystem"), depth = 4}
    pointer = data.pointerId .. " " .. data.clickCount .. " " .. tostring(data.dragging) .. " " ..
              data.pointerCurrentRaycast.gameObject.name .. " " .. data.pointerCurrentRaycast.depth ..
              " " .. tostring(data.useDragThreshold)
    local axis = engine.AxisEventData.New()
    axis.moveDir = engine.MoveDirection.Up
    axis.selectedObject = engine.GameObject.Find("EventSystem")
    move = axis.moveDir .. " " .. axis.selectedObject.name)");
  EXPECT_EQ(lua_.Str("pointer"), "2 3 true EventSystem 4 true");
  // The script sees the direction as a number, so the expected text is built from the enum's
  // integer value.
  EXPECT_EQ(lua_.Str("move"), std::to_string(static_cast<int>(engine::MoveDirection::Up)) + " EventSystem");
}

}  // namespace
}  // namespace uitest
