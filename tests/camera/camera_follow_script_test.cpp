// CameraFollow through templates and the script bridge: settings and the named entity read from a
// template, then Lua driving the camera (entity, offset, distance and its callback, edit mode) and
// the entity's Canvas3D.
#include <gtest/gtest.h>

#include <string>

#include "boot/register_components.h"
#include "camera/camera_follow.h"
#include "engine/content/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

using engine::GameObject;
using Game::Camera::CameraFollow;

namespace {

constexpr const char* kWorld = R"({
  "name": "World",
  "children": [
    {"name": "Entity", "tag": "TAG_CAMERA_ENTITY", "transform": {"position": [0, 0, 0]}, "children": [
      {"name": "Label", "components": [{"type": "Game.UI.Canvas3D"}], "children": [
        {"name": "Near", "transform": {"position": [0, 0, -1]}},
        {"name": "Far", "transform": {"position": [0, 0, 1]}}
      ]}
    ]},
    {"name": "Other", "transform": {"position": [10, 0, 0]}},
    {"name": "Rig", "tag": "MainCamera", "transform": {"position": [0, 0, -20]}, "components": [
      {"type": "Camera"},
      {"type": "CameraFollow", "m_entity": "Entity", "scaleMaxLimit": 30, "m_fadeLimit": 0, "m_KeepDir": false}
    ]}
  ]
})";

class CameraFollowScriptTest : public testsupport::EngineTest {
 protected:
  CameraFollowScriptTest() {
    Game::RegisterFrameworkComponents();
    auto world = engine::ObjectTemplate::Parse(kWorld);
    EXPECT_TRUE(world) << world.message();
    if (world) (*world)->Instantiate();
    Step();  // start: the named entity is looked up and the offset captured
    lua_.Run(R"(
      rig = engine.GameObject.Find("Rig")
      follow = rig:GetComponent("CameraFollow")
      reported = {}
    )");
  }
  CameraFollow* follow() const { return GameObject::Find("Rig")->GetComponent<CameraFollow>(); }
  luaapitest::HostApiLua lua_;
};

TEST_F(CameraFollowScriptTest, TheTemplateSetsTheSettingsAndTheNamedEntity) {
  EXPECT_EQ("Entity", lua_.Str("follow.Entity.name"));
  EXPECT_EQ("30.0", lua_.Str("follow.scaleMaxLimit"));
  EXPECT_EQ("false", lua_.Str("follow.m_KeepDir"));
  EXPECT_EQ("20.0", lua_.Str("follow.m_distance"));
  // The entity's canvas is ordered for the camera: the farther panel first.
  EXPECT_EQ("Far", lua_.Str("engine.GameObject.Find('Label').transform:GetChild(0).gameObject.name"));
}

TEST_F(CameraFollowScriptTest, LuaSetsTheDistanceAndHearsTheZoom) {
  lua_.Run(R"(
    follow:SetDistance(45, function(d) reported[#reported + 1] = d end)
    placed = rig.transform.position.z
  )");
  // Past the limit of 30 with no rebound: clamped at once, in the same call.
  EXPECT_EQ("-30.0", lua_.Str("placed"));
  EXPECT_TRUE(log_->Contains("dis->45"));
  lua_.Run("follow:SetDistance(25)");  // no callback: the earlier one stays
  engine_->input().feed().Scroll(1);
  Step();
  EXPECT_EQ("1", lua_.Str("#reported"));
  EXPECT_EQ("26.0", lua_.Str("reported[1]"));
}

TEST_F(CameraFollowScriptTest, LuaSwitchesTheEntityAndTheOffset) {
  lua_.Run(R"(
    follow.Entity = engine.GameObject.Find("Other")
    tagOfOld = engine.GameObject.Find("Entity").tag
    tagOfNew = engine.GameObject.Find("Other").tag
    follow.Offset = engine.Vector3(0, 0, 15)
  )");
  EXPECT_EQ("Untagged", lua_.Str("tagOfOld"));
  EXPECT_EQ(CameraFollow::TAG_CAMERA_ENTITY, lua_.Str("tagOfNew"));
  EXPECT_EQ(lua_.Str("Game.Camera.CameraFollow.TAG_CAMERA_ENTITY"), lua_.Str("tagOfNew"));
  Step();
  EXPECT_EQ("-15.0", lua_.Str("rig.transform.position.z"));
  EXPECT_EQ("10.0", lua_.Str("rig.transform.position.x"));
  lua_.Run("follow.Entity = nil");
  EXPECT_EQ("nil", lua_.Str("follow.Entity"));
  EXPECT_TRUE(log_->Contains("camera follow entity is null"));
}

TEST_F(CameraFollowScriptTest, EditModeKeepsTheHandPlacedCamera) {
  lua_.Run(R"(
    follow.EditMode = true
    rig.transform.position = engine.Vector3(0, 5, -12)
  )");
  Step();
  EXPECT_EQ("true", lua_.Str("follow.EditMode"));
  EXPECT_EQ("-12.0", lua_.Str("rig.transform.position.z"));
  EXPECT_EQ("5.0", lua_.Str("rig.transform.position.y"));
}

}  // namespace
