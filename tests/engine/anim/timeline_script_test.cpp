// The animator and the director through the script bridge: a scene from a template, driven by Lua.
#include <gtest/gtest.h>

#include "boot/register_components.h"
#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"
#include "tests/engine/anim/timeline_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

using timelinetest::TimelineTest;

// Builds one stage from template text and drives it from Lua, alternating script chunks with
// engine steps and reading values back as strings. The fixture's constructor makes the objects
// first and then stores them in Lua globals, which later chunks share. The single test runs in
// order on that shared state: the animator reacts to a parameter, then the director plays,
// freezes, is rebuilt with a muted track and is stopped.
class TimelineScriptTest : public TimelineTest {
 protected:
  TimelineScriptTest() {
    Game::RegisterFrameworkComponents();
    engine::GameObject* stage = Instantiate(R"({"name": "Stage", "components": [
        {"type": "Animator", "parameters": [{"name": "Action", "type": "Int"}],
         "states": [{"name": "Wave", "clip": "wave", "when": {"parameter": "Action", "equals": 1}}]},
        {"type": "PlayableDirector", "playOnAwake": false, "duration": 2, "tracks": [
          {"name": "Cues", "kind": "Signal", "markers": [{"time": 1, "name": "Bow"}]},
          {"name": "Lamp", "kind": "Activation", "binding": "Lamp", "spans": [{"start": 0, "end": 2}]}]}],
      "children": [{"name": "Lamp", "active": false}]})");
    AddClips(*stage, {"wave"});
    lua_.Run(R"(
      stage = engine.GameObject.Find("Stage")
      animator = stage:GetComponent("Animator")
      director = stage:GetComponent("PlayableDirector")
    )");
  }
  // Built before the constructor body, which already runs a chunk in it, and destroyed before the
  // base class's members.
  luaapitest::HostApiLua lua_;
};

TEST_F(TimelineScriptTest, ScriptsDriveTheAnimatorAndTheDirector) {
  // Meets the Wave state's condition, Action equals 1; the state is read after a step.
  lua_.Run("animator:SetInteger('Action', 1)");
  Step();
  EXPECT_EQ(lua_.Str("animator:GetInteger('Action')"), "1");
  EXPECT_EQ(engine::GameObject::Find("Stage")->GetComponent<engine::Animator>()->currentStateName(), "Wave");
  EXPECT_EQ(lua_.Str("animator:HasParameter('Nope')"), "false");

  lua_.Run("director:Play()");
  EXPECT_EQ(lua_.Str("director.state == engine.PlayState.Playing"), "true");
  EXPECT_EQ(lua_.Str("director.duration"), "2.0");
  // 5 × 0.125 = 0.625, exact in binary, so the time can be compared as text.
  Step(5, 0.125f);
  EXPECT_EQ(lua_.Str("director.time"), "0.625");
  // At speed 0 the next two steps add nothing to the time.
  lua_.Run("director:SetRootPlayableSpeed(0)");
  Step(2, 0.125f);
  EXPECT_EQ(lua_.Str("director.time"), "0.625");
  EXPECT_EQ(lua_.Str("director:GetRootPlayableSpeed()"), "0.0");

  // Lua counts from 1, so tracks[2] is the Lamp track.
  lua_.Run(R"(
    tracks = director:GetOutputTracks()
    lamp = tracks[2]
    lamp.muted = true
    director:RebuildGraph()
  )");
  // Joins the track count 2, the first track's name and its kind, which prints as the number 3.
  EXPECT_EQ(lua_.Str("#tracks .. tracks[1].name .. tracks[1].kind"), "2Cues3");
  EXPECT_EQ(lua_.Str("lamp.kind == engine.TrackKind.Activation"), "true");
  EXPECT_EQ(lua_.Str("lamp.muted"), "true");
  // The time is set after Stop, since stopping puts it back to 0.
  lua_.Run("director:Stop() director.time = 1.5");
  EXPECT_EQ(lua_.Str("director.time"), "1.5");
  EXPECT_EQ(lua_.Str("director.state == engine.PlayState.Paused"), "true");
}

}  // namespace
