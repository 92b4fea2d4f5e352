// engine.ParticleSystem and engine.Gradient as scripts use them: settings, playing and stopping,
// and the errors of values outside their enumerations.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

// Drives a particle system and a gradient from Lua and reads the results back as strings. The
// constructor makes the system and stores it in the Lua global ps, and the tests build on that
// because lua_ keeps its globals from one call to the next. Step moves the engine forward between
// script calls, so effects that need a frame can be seen.
class FxScriptTest : public testsupport::EngineTest {
 protected:
  FxScriptTest() {
    engine::GameObject* fx = engine::GameObject::Create("Fx");
    // The object stays inactive until playOnAwake is off, so that activating it does not start the
    // system before a test calls Play.
    fx->SetActive(false);
    fx->AddComponent<engine::ParticleSystem>()->main().playOnAwake = false;
    fx->SetActive(true);
    lua_.Run(R"(ps = engine.GameObject.Find("Fx"):GetComponent("ParticleSystem"))");
  }
  luaapitest::HostApiLua lua_;
};

TEST_F(FxScriptTest, ScriptsSetUpPlayAndStopASystem) {
  lua_.Run(R"(
    ps.loop = false
    ps.duration = 0.01
    ps.startLifetime = 0.1
    ps.emissionRate = 0
    ps.stopAction = engine.ParticleSystemStopAction.Disable
    ps:Play()
  )");
  // The script asked for 0.01 and reads back 0.05, the smallest duration kept.
  EXPECT_EQ("0.05", lua_.Str("string.format('%.2f', ps.duration)")) << "durations have a floor";
  EXPECT_EQ("true true 0", lua_.Str("tostring(ps.isPlaying) .. ' ' .. tostring(ps.isEmitting) .. ' ' .. ps.particleCount"));
  // The system is already playing with a rate of 0 and no particles, so the 20 counted after the
  // step come from the new rate.
  lua_.Run("ps.emissionRate = 1025");
  Step(1);
  EXPECT_EQ("20", lua_.Str("ps.particleCount"));
  // Clear removes the particles that Stop would leave alive. After the next step the Disable
  // action has switched the game object off, which activeSelf shows.
  lua_.Run("ps:Stop() ps:Clear()");
  Step(1);
  EXPECT_EQ("true false", lua_.Str("tostring(ps.isStopped) .. ' ' .. tostring(ps.gameObject.activeSelf)"));
}

TEST_F(FxScriptTest, EnumerationValuesAreChecked) {
  // One value lies above its enumeration and one below, and the error text must name the value
  // that was refused.
  EXPECT_NE(std::string::npos, lua_.ErrorOf("ps.stopAction = 9").find("unknown value 9"));
  EXPECT_NE(std::string::npos, lua_.ErrorOf("engine.Gradient.new().mode = -1").find("unknown value -1"));
}

TEST_F(FxScriptTest, GradientKeysRoundTrip) {
  lua_.Run(R"(
    g = engine.Gradient.new()
    g:SetKeys({{color = engine.Color(1, 0, 0, 1), time = 1}, {color = engine.Color(0, 0, 1, 1), time = 0}},
              {{alpha = 0.5, time = 0}})
    g.mode = engine.GradientMode.Fixed
  )");
  // The keys went in with time 1 first, and Lua counts from 1, so finding time 0 at index 1 proves
  // the sorting. The mode reads back as the number 1.
  EXPECT_EQ("0.0 1.0 1", lua_.Str("g.colorKeys[1].time .. ' ' .. g.colorKeys[2].color.r .. ' ' .. g.mode"));
  // The single alpha key at time 0 also holds for later times, so 0.5 is read at t = 0.5.
  EXPECT_EQ("0.0 0.5", lua_.Str("g:Evaluate(0).r .. ' ' .. g:Evaluate(0.5).a"));
}

}  // namespace
