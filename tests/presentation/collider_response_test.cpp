// ColliderResponse with the script manager's Lua: the init event, contact events with their counters
// (triggers and solid contacts), and the facility data of a desk put into script tables.
#include <gtest/gtest.h>

#include <string>

#include "boot/register_components.h"
#include "engine/content/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "presentation/collider_response.h"
#include "script/script_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using Common::Utils::ColliderResponse;

// Runs ColliderResponse objects through Step and checks what arrives in Lua. The base fixture
// starts the script manager's Lua and installs a handler that appends each event to the global
// table events; Events() joins that table to one string and empties it, so a test compares just
// what happened since its last call. FurnitureTest adds a desk with seats and Lua functions that
// flatten the tables filled by GetFurnitureGoData into sorted text. State between Lua chunks lives
// in globals such as events, zone, positions and animations, so InitLuaEnv has to run before any
// other helper.
class ColliderResponseTest : public testsupport::EngineTest {
 protected:
  ColliderResponseTest() {
    // Comes before any template is parsed, since the tests' JSON names
    // Common.Utils.ColliderResponse by string.
    Game::RegisterFrameworkComponents();
    // The handler below stores the sender of the init event in zone and reads the counters from it
    // on every later event, so a contact event that came before the init event would index nil.
    Common::Utils::ScriptManager::Instance()->InitLuaEnv();
    // Events as "name,arg,...": objects by name; counters read inside the handler show they moved
    // before the event was sent.
    Lua(R"(
      events = {}
      Common.Utils.ScriptManager.Instance:SetDispathcLuaEventFunc(function(name, a, b, c)
        local function show(v) if type(v) == 'userdata' then return v.name end return tostring(v) end
        if name == 'EVENT_COLLISION_INIT' then
          zone = a
          events[#events + 1] = name .. ',' .. show(a) .. ',' .. show(b)
        else
          events[#events + 1] = name .. ',' .. show(a) .. ',' .. show(b) .. ',' .. show(c) ..
              ' t' .. zone:GetTriggerCount() .. ' c' .. zone:GetCollisionCount()
        end
      end))");
  }

  static engine::GameObject* Make(const std::string& json) {
    auto tpl = engine::ObjectTemplate::Parse(json);
    EXPECT_TRUE(tpl) << tpl.message();
    return (*tpl)->Instantiate();
  }
  // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes. The
  // position is set before the caller's next Step, which is the first one to see the walker.
  static engine::GameObject* Walker(const std::string& name, float x) {
    engine::GameObject* walker = Make(R"({"name": ")" + name + R"(", "components": [{"type": "SphereCollider"}]})");
    walker->transform()->SetPosition({x, 0, 0});
    return walker;
  }
  static void Lua(const std::string& code) { Common::Utils::ScriptManager::Instance()->LuaEnv()->DoString(code, "test"); }
  // Wraps the expression in tostring, so numbers, booleans and nil all compare as text. It runs as
  // a chunk of its own and therefore sees globals, not the locals of earlier chunks.
  static std::string Str(const std::string& expression) {
    return Common::Utils::ScriptManager::Instance()->LuaEnv()->DoString("return tostring(" + expression + ")", "probe")
        .at(0)
        .As<std::string>();
  }
  // The events since the last call, joined by "|".
  static std::string Events() {
    // Read before the reset below. The handler looks up the global events on each call, so a fresh
    // table is enough to start a new list.
    std::string out = Str("table.concat(events, '|')");
    Lua("events = {}");
    return out;
  }
};

TEST_F(ColliderResponseTest, TwoEnterATriggerAndOneLeaves) {
  Make(R"({"name": "Toilet", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
                                            {"type": "Common.Utils.ColliderResponse", "eventType": 30}]})");
  // The trigger box is 4 wide and reaches from x -2 to 2: 20 and 30 lie well outside, the later 1
  // and -1 inside.
  engine::GameObject* ann = Walker("Ann", 20);
  engine::GameObject* bob = Walker("Bob", 30);
  Step();
  EXPECT_EQ(Events(), "EVENT_COLLISION_INIT,Toilet,30");
  ann->transform()->SetPosition({1, 0, 0});
  bob->transform()->SetPosition({-1, 0, 0});
  Step();
  ann->transform()->SetPosition({20, 0, 0});
  // Bob stays inside during these steps, and the expected text holds nothing more for him:
  // contacts that merely last send no event.
  Step(3);
  EXPECT_EQ(Events(),
            "EVENT_TRIGGER_ENTER,Toilet,Ann,30 t1 c0|EVENT_TRIGGER_ENTER,Toilet,Bob,30 t2 c0|"
            "EVENT_TRIGGER_EXIT,Toilet,Ann,30 t1 c0");
  // Bob is still inside. Scripts get the same count from the method and from the field
  // m_triggerCount.
  EXPECT_EQ(Str("zone:GetTriggerCount()"), "1");
  EXPECT_EQ(Str("zone.m_triggerCount"), "1");
}

TEST_F(ColliderResponseTest, SolidContactsCountWhileDisabledAndADestroyedVisitorLeavesAsNil) {
  engine::GameObject* door = Make(R"({"name": "Door", "components": [{"type": "BoxCollider"},
                                                                     {"type": "Common.Utils.ColliderResponse"}]})");
  Step();
  // The template gives no eventType, and the event then carries 1.
  EXPECT_EQ(Events(), "EVENT_COLLISION_INIT,Door,1");
  door->GetComponent<ColliderResponse>()->SetEnabled(false);  // the counters follow contacts regardless
  engine::GameObject* ann = Walker("Ann", 0.8f);
  Step();
  // The exit is reported in the next Step, when the visitor can no longer be handed over. The
  // handler gets nil in its place, so scripts must not index the visitor of an exit event
  // unchecked; the count still returns to 0.
  engine::Destroy(ann);
  Step();
  EXPECT_EQ(Events(), "EVENT_COLLISION_ENTER,Door,Ann,1 t0 c1|EVENT_COLLISION_EXIT,Door,nil,1 t0 c0");
}

// A desk with two work positions (the second looking at its "face"), a chair as its last child, then
// an empty entry: characters may also stand anywhere, with the second entry's animations.
class FurnitureTest : public ColliderResponseTest {
 protected:
  FurnitureTest() {
    zone_ = engine::GameObject::Create("Rest")->AddComponent<ColliderResponse>();
    desk_ = engine::GameObject::Create("Desk");
    desk_->transform()->SetPosition({10, 0, 0});
    Child(desk_, "Seat1", {1, 0, 0}, ColliderResponse::TAG_WORK_POSITON);
    engine::GameObject* seat2 = Child(desk_, "Seat2", {2, 0, 0}, ColliderResponse::TAG_WORK_POSITON);
    // One unit along z from the seat. Show prints dir.z as "->1", so the direction keeps its
    // length: normalised, the offset (2, 0, 1) would give about 0.45.
    Child(seat2, "face", {2, 0, 1}, "");
    Child(desk_, "Chair", {3, 0, 0}, "");
    Step();
    // Drops the init event that the Step above produced for Rest.
    Events();
    // Show writes action ids, with "s" where a setting exists, then "@" with the world x and "->"
    // with the direction's z. "3s 1 @12 ->1" is action 3 with a setting, action 1 without, at x 12
    // (desk 10 + seat 2), facing z 1. Dump sorts its lines because pairs has no fixed order.
    Lua(R"(
      A = Common.Utils.ColliderResponse.AnimationsActionId
      function Show(entry)
        local parts = {}
        for i, id in ipairs(entry.anim) do parts[#parts + 1] = id .. (entry.setting[i] and 's' or '') end
        local out = table.concat(parts, ' ')
        if entry.pos then out = out .. string.format(' @%g', entry.pos.x) end
        if entry.dir then out = out .. string.format(' ->%g', entry.dir.z) end
        return out
      end
      function Dump(t)
        local keys = {}
        for k, v in pairs(t) do keys[#keys + 1] = (type(k) == 'string' and k or k.name) .. '=' .. Show(v) end
        table.sort(keys)
        return table.concat(keys, '; ')
      end
      positions, animations = {}, {}
    )");
  }
  static engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vector3 local,
                                   const std::string& tag) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(local);
    // An empty tag leaves the new object's own tag, so the face and the chair are not work
    // positions.
    if (!tag.empty()) child->SetTag(tag);
    return child;
  }

  ColliderResponse* zone_;
  engine::GameObject* desk_;
};

TEST_F(FurnitureTest, ADeskThenAnEmptyEntryGiveWorkPositionsARandomPositionAndTheDesksAnimations) {
  Lua(R"(
    zone = engine.GameObject.Find('Rest'):GetComponent('ColliderResponse')
    zone.m_furnitures = {
      {furniture = engine.GameObject.Find('Desk'), animaiton = {{id = A.WORK, needSitting = true}, {id = A.IDLE}}},
      {animaiton = {{id = A.REST3}}},
    }
    zone:GetFurnitureGoData(positions, animations)
    first = positions[engine.GameObject.Find('Seat1')]
  )");
  // The 12 of randomPos is the action id of REST3, not a coordinate; an x would follow "@". That
  // entry has neither pos nor dir.
  EXPECT_EQ(Str("Dump(positions)"), "Seat1=3s 1 @11; Seat2=3s 1 @12 ->1; randomPos=12");
  EXPECT_EQ(Str("Dump(animations)"), "Chair=3s 1");
  // A second call with the same tables must leave existing entries alone: the texts stay equal,
  // and rawequal shows that Seat1 still has the very same table.
  Lua("zone:GetFurnitureGoData(positions, animations)");
  EXPECT_EQ(Str("Dump(positions)"), "Seat1=3s 1 @11; Seat2=3s 1 @12 ->1; randomPos=12");
  EXPECT_EQ(Str("rawequal(first, positions[engine.GameObject.Find('Seat1')])"), "true") << "nothing is overwritten";
  EXPECT_EQ(Str("Dump(animations)"), "Chair=3s 1");
}

TEST_F(FurnitureTest, AnEmptyEntryFirstAddsNothingAndInactivePositionsAreSkipped) {
  engine::Transform* seat1 = desk_->transform()->Find("Seat1");
  seat1->gameObject()->SetActive(false);
  Lua(R"(
    zone = engine.GameObject.Find('Rest'):GetComponent('ColliderResponse')
    zone.m_furnitures = {{animaiton = {{id = A.POO}}}, {furniture = engine.GameObject.Find('Desk'), animaiton = {}}}
    zone:GetFurnitureGoData(positions, animations)
  )");
  // No randomPos appears, because the empty entry has no furniture entry before it. With no
  // animations configured, the seat and the chair still get entries, just with empty lists.
  EXPECT_EQ(Str("Dump(positions)"), "Seat2= @12 ->1");
  EXPECT_EQ(Str("Dump(animations)"), "Chair=");
  // pcall returns false and then the message, hence select(2, ...). As the method is passed as a
  // plain function, zone has to be given explicitly as its self.
  EXPECT_NE(Str("select(2, pcall(zone.GetFurnitureGoData, zone, nil, animations))").find("two tables expected"),
            std::string::npos);
}

}  // namespace
