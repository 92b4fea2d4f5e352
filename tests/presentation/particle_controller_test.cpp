// ParticleController on effect trees made from templates, driven from Lua: the effect's length,
// the start callback's single call, the end callback at every stop and the one-shot play.
#include <gtest/gtest.h>

#include <string>

#include "boot/register_components.h"
#include "engine/content/object_template.h"
#include "engine/core/game_object.h"
#include "presentation/particle_controller.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

using Common::Utils::ParticleController;

// An effect object with a controller and a system, and children with systems of their own.
std::string Effect(const std::string& system, const std::string& children = "") {
  // The pieces go into the JSON as they stand. The system needs to be a complete component object,
  // because a comma is already written before it; an empty children string still leaves a valid
  // empty array.
  return R"({"name": "Effect", "components": [{"type": "ParticleController"}, )" + system + R"(],
             "children": [)" + children + "]}";
}
std::string Child(const std::string& system, bool active = true) {
  return R"({"name": "Child", "active": )" + std::string(active ? "true" : "false") + R"(, "components": [)" +
         system + "]}";
}

class ParticleControllerTest : public testsupport::EngineTest {
 protected:
  // Registration comes before any template is instantiated, so that "ParticleController" in the
  // JSON can be resolved to its component type.
  ParticleControllerTest() { Game::RegisterFrameworkComponents(); }

  // Builds the effect and points the Lua globals effect, pc and ps at it. The script finds the
  // object by name, so two living objects called "Effect" would make it unclear which one the
  // globals mean.
  ParticleController* Make(const std::string& text) {
    auto parsed = engine::ObjectTemplate::Parse(text);
    EXPECT_TRUE(parsed) << parsed.message();
    // EXPECT_TRUE records a parse failure but does not leave the function, so this return keeps
    // the result from being dereferenced. Callers assert that the pointer is not null for the same
    // reason.
    if (!parsed) return nullptr;
    engine::GameObject* effect = (*parsed)->Instantiate();
    lua_.Run(R"(
      effect = engine.GameObject.Find("Effect")
      pc = effect:GetComponent("ParticleController")
      ps = effect:GetComponent("ParticleSystem")
    )");
    return effect->GetComponent<ParticleController>();
  }

  // One Lua state serves the whole test: globals set by one Run, such as pc and ps from Make, are
  // still there in later Run and Str calls.
  luaapitest::HostApiLua lua_;
};

// One effect template and the length expected of it, in seconds; -1 is the answer when an active,
// emitting system loops and so has no end.
struct LengthCase {
  const char* name;
  std::string effect;
  float length;
};

TEST_F(ParticleControllerTest, GetLengthOfTheActiveEmittingSystems) {
  // Its length is 0.5 + max(2, 1) = 2.5, the duration outweighing the lifetime.
  const std::string once = R"({"type": "ParticleSystem", "loop": false, "startDelay": 0.5, "duration": 2,
                                "startLifetime": 1, "emission": {"rateOverTime": 10}})";
  // Here the lifetime decides: max(1, 3) = 3 with no delay. A rate of 0 is not the same as
  // emission switched off, so this system still counts.
  const std::string burst_only = R"({"type": "ParticleSystem", "loop": false, "duration": 1,
                                      "startLifetime": 3, "emission": {"rateOverTime": 0}})";
  const std::string looping = R"({"type": "ParticleSystem", "loop": true})";
  const std::string looping_silent = R"({"type": "ParticleSystem", "loop": true, "emission": {"enabled": false}})";
  const LengthCase cases[] = {
      {"a looping system below", Effect(once, Child(looping)), -1},
      {"two systems: the larger of 2.5 and 3", Effect(once, Child(burst_only)), 3},
      {"one system: delay + max(duration, lifetime)", Effect(once), 2.5f},
      {"a looping system with emission off is skipped", Effect(once, Child(looping_silent)), 2.5f},
      {"an inactive looping system is skipped", Effect(once, Child(looping, false)), 2.5f},
      {"no system", R"({"name": "Effect", "components": [{"type": "ParticleController"}]})", 0},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleController* controller = Make(c.effect);
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->GetLength(), c.length);
    // Lua gives the number back as text, so it is parsed before it is compared with the same
    // expectation.
    EXPECT_FLOAT_EQ(std::stof(lua_.Str("pc:GetLength()")), c.length);
    // The old effect has to go before the next Make, whose script looks up "Effect" by name; the
    // step lets the destruction take effect.
    engine_->Destroy(controller->gameObject());
    Step();
  }
}

TEST_F(ParticleControllerTest, StartCallbackFiresOnceWhenTheCountFirstRises) {
  ASSERT_NE(Make(Effect(R"({"type": "ParticleSystem", "playOnAwake": false, "emission": {"rateOverTime": 50}})")),
            nullptr);
  // Each call records the live particle count and the count the controller remembers, as
  // "live>remembered", which shows at what point of its update the callback runs.
  lua_.Run(R"(
    spawns, seen = 0, {}
    pc:AddStartCallback(function()
      spawns = spawns + 1
      seen[#seen + 1] = ps.particleCount .. ">" .. pc._numberOfParticles
    end)
  )");
  Step(10);
  EXPECT_EQ("0", lua_.Str("spawns")) << "nothing before the effect plays";
  lua_.Run("pc:StartPlayingParticle()");
  Step(30);
  EXPECT_EQ("1", lua_.Str("spawns"));
  // The system already has one particle while the controller still remembers 0, so the callback
  // runs before the remembered count is brought up to date.
  EXPECT_EQ("1>0", lua_.Str("seen[1]"));

  // The total goes from 1 to 11: the new function adds its 10 once, and the first one does not run
  // again, or the total would be 12.
  lua_.Run("pc:AddStartCallback(function() spawns = spawns + 10 end)");
  Step(5);
  EXPECT_EQ("11", lua_.Str("spawns")) << "a new assignment fires at the next rise";
}

TEST_F(ParticleControllerTest, EndCallbackStopsLoopingAndFiresAtEveryStop) {
  ASSERT_NE(Make(Effect(R"({"type": "ParticleSystem", "loop": true, "duration": 0.2, "startLifetime": 0.2,
                           "emission": {"rateOverTime": 50}})")),
            nullptr);
  lua_.Run(R"(
    ends, listened = 0, 0
    pc.callback:Add(function() listened = listened + 1 end)
    pc:PlayWithAction(function() ends = ends + 1 end)
  )");
  // Playing with an action has to end the looping, because a looping system would not stop by
  // itself and the action would never run.
  EXPECT_EQ("false", lua_.Str("ps.loop"));
  EXPECT_EQ(std::to_string(static_cast<int>(engine::ParticleStopAction::Callback)), lua_.Str("ps.stopAction"));
  Step(30);  // 0.6 s: past duration + lifetime
  EXPECT_EQ("1 0", lua_.Str("ends .. ' ' .. listened")) << "the assignment replaced the listener added before";
  // No action is passed this time; the one given to PlayWithAction is still assigned and counts
  // the second stop too.
  lua_.Run("pc:StartPlayingParticle()");
  Step(30);
  EXPECT_EQ("2", lua_.Str("ends"));
  // Unlike PlayOnce, playing with an action leaves the effect active after it ends.
  EXPECT_EQ("true", lua_.Str("effect.activeSelf"));
}

TEST_F(ParticleControllerTest, PlayOnceHidesTheEffectAtItsEndAndStartPlayingBringsItBack) {
  ASSERT_NE(Make(Effect(R"({"type": "ParticleSystem", "loop": false, "duration": 0.2, "startLifetime": 0.2,
                           "playOnAwake": false, "emission": {"rateOverTime": 50}})")),
            nullptr);
  lua_.Run("pc:PlayOnce()");
  // Five steps are 0.1 s at the default 0.02 s, inside the 0.2 s duration, so the effect is still
  // playing; the 25 steps after them bring it to 0.6 s, past duration + lifetime = 0.4 s.
  Step(5);
  EXPECT_EQ("true", lua_.Str("effect.activeSelf and ps.isPlaying"));
  Step(25);
  EXPECT_EQ("false", lua_.Str("effect.activeSelf"));
  // The object was deactivated at the end of the first play, so starting has to activate it again
  // as well as play the system.
  lua_.Run("pc:StartPlayingParticle()");
  EXPECT_EQ("true", lua_.Str("effect.activeSelf and ps.isPlaying"));
  Step(30);
  EXPECT_EQ("false", lua_.Str("effect.activeSelf")) << "the end callback stays: the next play hides it again";
}

}  // namespace
