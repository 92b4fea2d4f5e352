// LightColorControl mapping progress to a light's colour and intensity through its gradients, set
// up from a template and driven from Lua; AnimatableBrightness handing its numbers to an image's
// material every frame.
#include <gtest/gtest.h>

#include <string>

#include "boot/register_components.h"
#include "engine/content/material.h"
#include "engine/content/object_template.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/ui/widgets.h"
#include "presentation/animatable_brightness.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

// Colour from red at dawn to blue at dusk; strength rising from 0 to 1 over the first half, then level.
constexpr const char* kScene = R"({
  "name": "Scene",
  "children": [
    {"name": "Sun", "components": [{"type": "Light", "intensity": 5}]},
    {"name": "Clock", "components": [{"type": "LightColorControl", "mainLight": "Sun",
      "min_intensity": 0.2, "max_intenxity": 1.2,
      "mainLightChange": {"colorKeys": [{"color": [1, 0, 0, 1], "time": 0}, {"color": [0, 0, 1, 1], "time": 1}]},
      "strong": {"alphaKeys": [{"alpha": 0, "time": 0}, {"alpha": 1, "time": 1}]}}]},
    {"name": "Unlit", "components": [{"type": "LightColorControl", "min_intensity": 3}]}
  ]
})";

// Checks two components that pass numbers on to rendering objects: LightColorControl, which writes
// to a Light, and AnimatableBrightness, which writes to an Image's material. The first fixture
// instantiates kScene and keeps the Lua globals sun, clock and unlit; its tests call the control
// from Lua and read the light back as rounded text. The second fixture only registers the
// components, and its tests build their own objects and step the engine, since the values are
// handed over during a frame.
class LightColorControlTest : public testsupport::EngineTest {
 protected:
  LightColorControlTest() {
    // The types must be registered before the template that names them is instantiated.
    Game::RegisterFrameworkComponents();
    auto parsed = engine::ObjectTemplate::Parse(kScene);
    // ASSERT_TRUE cannot be used in a constructor, as it returns; the if below keeps a failed
    // parse from being dereferenced.
    EXPECT_TRUE(parsed) << parsed.message();
    if (parsed) (*parsed)->Instantiate();
    lua_.Run(R"(
      sun = engine.GameObject.Find("Sun"):GetComponent("Light")
      clock = engine.GameObject.Find("Clock"):GetComponent("LightColorControl")
      unlit = engine.GameObject.Find("Unlit"):GetComponent("LightColorControl")
      function show(x) return string.format("%.2f", x) end
      function rgb(c) return show(c.r) .. " " .. show(c.g) .. " " .. show(c.b) end
    )");
  }
  luaapitest::HostApiLua lua_;
};

// All three are text: progress is pasted into the Lua call, and the other two are compared with
// what show and rgb print.
struct ProgressCase {
  const char* progress;
  const char* color;
  const char* intensity;
};

TEST_F(LightColorControlTest, ProgressMapsThroughBothGradients) {
  // Intensity is min + (max - min) × the alpha of strong, whose keys run from 0 at time 0 to 1 at
  // time 1. At 0.25 that is 0.2 + 1.0 × 0.25 = 0.45, while the colour is a quarter of the way from
  // red to blue.
  const ProgressCase cases[] = {
      {"0", "1.00 0.00 0.00", "0.20"},
      {"0.25", "0.75 0.00 0.25", "0.45"},
      {"0.5", "0.50 0.00 0.50", "0.70"},
      {"1", "0.00 0.00 1.00", "1.20"},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.progress);
    lua_.Run(std::string("clock:setMainLight(") + c.progress + ")");
    EXPECT_EQ(c.color, lua_.Str("rgb(sun.color)"));
    EXPECT_EQ(c.intensity, lua_.Str("show(sun.intensity)"));
    // Compared as numbers because Lua prints a float 0 as "0.0", which differs from "0" as text.
    EXPECT_EQ(std::stof(c.progress), std::stof(lua_.Str("clock.time")));
  }
}

TEST_F(LightColorControlTest, IntensityAloneLeavesColourAndTime) {
  // The first call fixes a known state, red at time 0. The second changes the intensity alone, to
  // 0.2 + 1.0 × 0.5 = 0.70.
  lua_.Run("clock:setMainLight(0) clock:setLightIntensity(0.5)");
  EXPECT_EQ("1.00 0.00 0.00 0.70 0.0", lua_.Str("rgb(sun.color) .. ' ' .. show(sun.intensity) .. ' ' .. clock.time"));
}

TEST_F(LightColorControlTest, WithoutALightNothingChanges) {
  // Unlit names no mainLight in the template. The sun keeping its authored 5 shows that the
  // control does not fall back on another light in the scene.
  lua_.Run("unlit:setMainLight(0.5) unlit:setLightIntensity(0.5)");
  EXPECT_EQ("0.0 nil", lua_.Str("unlit.time .. ' ' .. tostring(unlit.mainLight)"));
  EXPECT_EQ("5.00", lua_.Str("show(sun.intensity)"));
}

TEST_F(LightColorControlTest, ScriptsSetTheLightGradientsAndRange) {
  // One gradient serves as both colour and strength. With a single key on each side it is
  // constant, so 0.9 gives plain green and an intensity of 0 + (4 - 0) × 0.25 = 1.00.
  lua_.Run(R"(
    local g = engine.Gradient.new()
    g:SetKeys({{color = engine.Color(0, 1, 0, 1), time = 0}}, {{alpha = 0.25, time = 0}})
    unlit.mainLight = sun
    unlit.mainLightChange = g
    unlit.strong = g
    unlit.min_intensity, unlit.max_intenxity = 0, 4
    unlit:setMainLight(0.9)
  )");
  EXPECT_EQ("0.00 1.00 0.00 1.00", lua_.Str("rgb(sun.color) .. ' ' .. show(sun.intensity)"));
  // Both properties hold the same gradient, and reading them back into Lua gives values that
  // compare equal.
  EXPECT_EQ("true", lua_.Str("unlit.strong == unlit.mainLightChange"));
}

class AnimatableBrightnessTest : public testsupport::EngineTest {
 protected:
  AnimatableBrightnessTest() { Game::RegisterFrameworkComponents(); }
};

TEST_F(AnimatableBrightnessTest, HandsBothNumbersToTheImageMaterialEveryFrame) {
  // Brightness is left out here, so the 1 read below is the component's default.
  auto parsed = engine::ObjectTemplate::Parse(R"({"name": "Glow", "components": [
      {"type": "Image"}, {"type": "AnimatableBrightness", "intensity": 0.3}]})");
  ASSERT_TRUE(parsed) << parsed.message();
  engine::GameObject* glow = (*parsed)->Instantiate();
  // Taken before the first step and read to the end, so the later values must arrive on this same
  // material.
  auto material = glow->GetComponent<engine::Image>()->material();
  Step();
  EXPECT_FLOAT_EQ(material->GetFloat("_Value"), 0.3f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Brightness"), 1);

  luaapitest::HostApiLua lua;
  lua.Run(R"(
    local b = engine.GameObject.Find("Glow"):GetComponent("AnimatableBrightness")
    b.intensity, b.brightness = 0.8, 2.5
  )");
  // The assignments in Lua reach the material only with this frame: intensity as _Value,
  // brightness as _Brightness.
  Step();
  EXPECT_FLOAT_EQ(material->GetFloat("_Value"), 0.8f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Brightness"), 2.5f);
}

TEST_F(AnimatableBrightnessTest, WithoutAnImageNothingHappens) {
  engine::GameObject::Create("Bare")->AddComponent<Common::Utils::AnimatableBrightness>();
  Step(2);
  // An empty log shows that the missing Image is passed over without a message.
  EXPECT_TRUE(log_->lines.empty());
}

}  // namespace
