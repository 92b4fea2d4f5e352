// The camera controls through the script bridge: a world built from a template (settings and named
// references), then Lua reading and driving CameraMove, CameraShake and CameraFocus.
#include <gtest/gtest.h>

#include <string>

#include "boot/register_components.h"
#include "camera/camera_move.h"
#include "engine/content/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// CameraMove comes with m_speed 20, at which one inch of finger travel moves the entity 10 units.
// "m_entity" and "m_Bounds" give objects by name. m_inertia and m_cameraMoveSpeed are absent, so
// the tests read the components' own defaults for them.
constexpr const char* kWorld = R"({
  "name": "World",
  "children": [
    {"name": "Area", "components": [{"type": "BoxCollider", "size": [20, 2, 20]}]},
    {"name": "SmallArea", "components": [{"type": "BoxCollider", "size": [4, 2, 4]}]},
    {"name": "Entity", "transform": {"position": [0, 3, 0]}},
    {"name": "Marker", "transform": {"position": [1, 0, -1]}},
    {"name": "Rig", "components": [
      {"type": "Game.Camera.CameraMove", "m_speed": 20, "m_entity": "Entity", "m_Bounds": "Area"},
      {"type": "CameraShake", "m_Magnitude": 2},
      {"type": "CameraFocus", "m_cameraSize": 50}
    ]}
  ]
})";

class CameraScriptTest : public testsupport::EngineTest {
 protected:
  // The component types are registered before the template that names them is instantiated. A
  // failed parse is only recorded by EXPECT, which lets the constructor run on, so the result is
  // tested again before it is dereferenced. The Lua names are globals, not locals, so that later
  // chunks of the same test can use them.
  CameraScriptTest() {
    Game::RegisterFrameworkComponents();
    engine_->screen().dpi = 100;
    auto world = engine::ObjectTemplate::Parse(kWorld);
    EXPECT_TRUE(world) << world.message();
    if (world) (*world)->Instantiate();
    Step();  // start: the named references are looked up
    lua_.Run(R"(
      rig = engine.GameObject.Find("Rig")
      move = rig:GetComponent("CameraMove")
      entity = engine.GameObject.Find("Entity")
    )");
  }
  Vector3 EntityAt() const { return GameObject::Find("Entity")->transform()->position(); }
  // A one-inch drag to the right in one frame, then the finger lifts.
  void FlingOneInchRight() {
    // The touch needs a frame of its own to begin in, as only a later move counts as a drag. The
    // lift is fed but not stepped: on return the entity stands where the drag frame left it, the
    // drag flag is still set and no glide has run.
    auto& feed = engine_->input().feed();
    feed.BeginTouch(0, {500, 500});
    Step();
    feed.MoveTouch(0, {600, 500});
    Step();
    feed.EndTouch(0);
  }

  // Being a member of the derived fixture, it is built after the engine and destroyed before it.
  luaapitest::HostApiLua lua_;
};

TEST_F(CameraScriptTest, TemplateSettingsAndNamedReferencesReadFromScripts) {
  EXPECT_EQ("20.0", lua_.Str("move.m_speed"));
  // Rounded to one decimal because a float 0.1 widened to Lua's double would print extra digits.
  EXPECT_EQ("0.1", lua_.Str("string.format('%.1f', move.m_inertia)"));
  EXPECT_EQ("true", lua_.Str("move.Entity == entity"));
  EXPECT_EQ("Area", lua_.Str("move.m_Bounds.gameObject.name"));
  EXPECT_EQ("nil", lua_.Str("move.Follower"));
  EXPECT_EQ("TAG_CANVAS_UI", lua_.Str("Game.Camera.CameraMove.TAG_CANVAS_UI"));
  EXPECT_EQ("2.0", lua_.Str("rig:GetComponent('CameraShake').m_Magnitude"));
  EXPECT_EQ("50.0", lua_.Str("rig:GetComponent('CameraFocus').m_cameraSize"));
  EXPECT_EQ("0.2", lua_.Str("string.format('%.1f', rig:GetComponent('CameraFocus').m_cameraMoveSpeed)"));
}

TEST_F(CameraScriptTest, ScriptSetsAreaInertiaAndFollower) {
  lua_.Run(R"(
    move.m_inertia = 0.5
    move:SetMoveBoxCollider(engine.GameObject.Find("SmallArea"):GetComponent("BoxCollider"))
  )");
  FlingOneInchRight();  // 10 units at m_speed 20, clamped to the small area's x in [-2, 2]
  EXPECT_FLOAT_EQ(-2, EntityAt().x);
  EXPECT_EQ("true", lua_.Str("move.m_Draging"));
  // The velocity comes from the unclamped drag: 10 units / 0.02 s = 500, although the entity moved
  // only 2. Adding 0.5 before the floor absorbs float error.
  EXPECT_EQ("500", lua_.Str("math.floor(move.m_Velocity.x + 0.5)"));
  Step(50);  // one second of glide at inertia 0.5
  // 500 × 0.5 after one second is 250, which the two thresholds bracket.
  EXPECT_EQ("true", lua_.Str("move:IsCameraMoving(249)"));
  EXPECT_EQ("false", lua_.Str("move:IsCameraMoving(251)"));

  // No frame is stepped here, so the snap can only come from this direct call.
  lua_.Run(R"(
    move.Follower = engine.GameObject.Find("Marker")
    move:LateUpdateMove()
  )");
  EXPECT_EQ(Vector3(1, 0, -1), EntityAt()) << "the late step called from Lua snaps to the follower at once";

  // The follower is still set, but with no entity to move the frames must pass without effect.
  lua_.Run("move.Entity = nil");
  Step(5);
  EXPECT_EQ(Vector3(1, 0, -1), EntityAt());
}

TEST_F(CameraScriptTest, ScriptShakesTheRig) {
  lua_.Run("shake = rig:GetComponent('CameraShake') shake:Shake(0.25, 1)");
  EXPECT_EQ("true", lua_.Str("shake.m_BisOnShake"));
  Step(3);  // the counter at 0.1 and 0.2 shakes; at 0.3 it stops
  EXPECT_EQ("false", lua_.Str("shake.m_BisOnShake"));
  EXPECT_EQ("0.25", lua_.Str("string.format('%.2f', shake.m_duration)"));
}

TEST_F(CameraScriptTest, AnAreaThatIsNoBoxColliderIsAnError) {
  // Searching for a substring leaves room for whatever Lua puts around the message.
  EXPECT_NE(std::string::npos, lua_.ErrorOf("move:SetMoveBoxCollider(rig:GetComponent('CameraShake'))")
                                   .find("Game.Camera.CameraMove.SetMoveBoxCollider: a BoxCollider expected, got "
                                         "Game.Camera.CameraShake"));
  lua_.Run("move:SetMoveBoxCollider(nil)");  // no area: the drag is not clamped
  FlingOneInchRight();
  EXPECT_FLOAT_EQ(-10, EntityAt().x);
}

}  // namespace
