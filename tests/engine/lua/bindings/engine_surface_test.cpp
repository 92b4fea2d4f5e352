// The engine's facilities from scripts: walking and re-parenting an object tree, components as their
// script classes, widgets and their events, destroyed objects reading as empty, frame time, screen
// and application facts, the debug log and the quit request.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/widgets.h"
#include "tests/support/lua_api_fixture.h"
#include "tests/support/engine_fixture.h"

using testing::HasSubstr;

namespace {

// A framework-style component derived from an engine widget, with no script class of its own.
class FancyText : public engine::Text {
  // Scripts find this component by the name FancyText but see it as engine.Text, the nearest base
  // that has a script class.
  ENGINE_COMPONENT("Tests.FancyText")
};

// The constructor builds the tree and puts its root in the script global root. Scripts then act on
// the objects from Lua, and the tests check the same objects through the pointers below, or the
// other way round.
class EngineSurfaceTest : public testsupport::EngineTest {
 protected:
  // Root ── A ── Leaf (Text)
  //      └─ B (Button, Slider, Toggle, Image, FancyText); an interface element
  EngineSurfaceTest() {
    root_ = engine::GameObject::Create("Root");
    a_ = engine::GameObject::Create("A");
    leaf_ = engine::GameObject::Create("Leaf");
    // The flag gives B a RectTransform instead of a plain Transform; the re-parenting test casts
    // to it.
    b_ = engine::GameObject::Create("B", true);
    a_->transform()->SetParent(root_->transform());
    b_->transform()->SetParent(root_->transform());
    leaf_->transform()->SetParent(a_->transform());
    // With Leaf at (1, 2, 0) inside A, Leaf's world position is (11, 2, 0), which the placement
    // checks rely on.
    a_->transform()->SetLocalPosition({10, 0, 0});
    leaf_->transform()->SetLocalPosition({1, 2, 0});
    leaf_->AddComponent<engine::Text>()->SetText("hello");
    b_->AddComponent<engine::Button>();
    // The upper end of 10 is what cuts a later write of 15.
    b_->AddComponent<engine::Slider>()->SetRange(0, 10);
    b_->AddComponent<engine::Toggle>();
    b_->AddComponent<engine::Image>();
    b_->AddComponent<FancyText>();
    // ClassOf reads the name in an object's metatable, which is the class a script sees and can be
    // a base of the C++ type.
    lua_.Run(R"(
      ClassOf = function(o) return getmetatable(o).__name end
      root = engine.GameObject.Find('Root'))");
  }

  // Plain pointers without ownership. A destroyed object's storage is freed at the end of the
  // frame, so its pointer must not be used after the next Step.
  engine::GameObject* root_;
  engine::GameObject* a_;
  engine::GameObject* leaf_;
  engine::GameObject* b_;
  luaapitest::HostApiLua lua_;
};

}  // namespace

TEST_F(EngineSurfaceTest, AScriptWalksTheTreeByIndexAndByPath) {
  // Children are numbered from 0, unlike Lua tables, so the loop ends at childCount - 1. An object
  // without children returns its bare name, which ends the recursion.
  lua_.Run(R"(
    function Walk(t)
      local parts = {}
      for i = 0, t.childCount - 1 do parts[#parts + 1] = Walk(t:GetChild(i)) end
      if #parts == 0 then return t.name end
      return t.name .. '(' .. table.concat(parts, ',') .. ')'
    end)");
  EXPECT_EQ(lua_.Str("Walk(root.transform)"), "Root(A(Leaf),B)");
  EXPECT_EQ(lua_.Str("root.transform:Find('A/Leaf').gameObject.name"), "Leaf");
  EXPECT_EQ(lua_.Str("root.transform:Find('A/Leaf').parent.parent == root.transform"), "true");
  EXPECT_EQ(lua_.Str("root.transform:Find('Leaf')"), "nil") << "a path from the direct children";
  // Root has the children 0 and 1; an index past either end gives nil instead of an error.
  EXPECT_EQ(lua_.Str("root.transform:GetChild(2)"), "nil");
  EXPECT_EQ(lua_.Str("root.transform:GetChild(-1)"), "nil");
  EXPECT_EQ(lua_.Str("ClassOf(root.transform:Find('B'))"), "engine.RectTransform");
  EXPECT_EQ(lua_.Str("root.transform:Find('A/Leaf').position"), "Vector3(11, 2, 0)");
  EXPECT_EQ(lua_.Str("engine.GameObject.Find('Nobody')"), "nil");
}

TEST_F(EngineSurfaceTest, ReParentingKeepsTheWorldPlacementUnlessToldOtherwise) {
  // B moves to (0, 5, 0) before it takes Leaf. To stay at the world position (11, 2, 0), Leaf
  // needs the local position (11 - 0, 2 - 5, 0) = (11, -3, 0).
  lua_.Run(R"(
    leaf = root.transform:Find('A/Leaf')
    b = root.transform:Find('B')
    b.localPosition = engine.Vector3(0, 5, 0)
    leaf:SetParent(b))");
  EXPECT_EQ(leaf_->transform()->parent(), b_->transform());
  EXPECT_EQ(lua_.Str("leaf.position"), "Vector3(11, 2, 0)");
  EXPECT_EQ(lua_.Str("leaf.localPosition"), "Vector3(11, -3, 0)");

  // Passing false keeps the local numbers, so Leaf jumps in the world: under A at (10, 0, 0) it
  // lands at (10 + 11, -3, 0) = (21, -3, 0).
  lua_.Run("leaf:SetParent(root.transform:Find('A'), false)");
  EXPECT_EQ(leaf_->transform()->parent(), a_->transform());
  EXPECT_EQ(lua_.Str("leaf.localPosition"), "Vector3(11, -3, 0)") << "local placement kept";

  // Assigning parent works like SetParent with one argument: the world position (21, -3, 0) is
  // kept, and nil detaches the object.
  lua_.Run("leaf.parent = nil");
  EXPECT_EQ(leaf_->transform()->parent(), nullptr);
  EXPECT_EQ(lua_.Str("leaf.position"), "Vector3(21, -3, 0)");
  lua_.Run("root.transform:SetParent(root.transform:Find('A'))");
  EXPECT_EQ(root_->transform()->parent(), nullptr) << "a cycle is refused";

  // A plain table with x and y is taken where a vector is expected, just like an engine.Vector2.
  lua_.Run(R"(
    b.anchoredPosition = {x = 4, y = 8}
    b.sizeDelta = engine.Vector2(30, 40)
    b.localScale = engine.Vector3(2, 2, 1)
    b.localEulerAngles = engine.Vector3(0, 0, 90))");
  auto* rect = dynamic_cast<engine::RectTransform*>(b_->transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchoredPosition().x, 4);
  EXPECT_EQ(rect->sizeDelta().y, 40);
  EXPECT_EQ(lua_.Str("b.localScale"), "Vector3(2, 2, 1)");
  EXPECT_NEAR(rect->localEulerAngles().z, 90, 1e-3);
}

TEST_F(EngineSurfaceTest, ObjectStateAndNamesReadAndWriteThrough) {
  lua_.Run(R"(
    a = root.transform:Find('A').gameObject
    a.name = 'Alpha'
    a.tag = 'Player'
    a:SetActive(false))");
  EXPECT_EQ(a_->name(), "Alpha");
  EXPECT_TRUE(a_->CompareTag("Player"));
  EXPECT_FALSE(a_->activeSelf());
  // Lua's or gives true if either flag is true, so one read checks that both are false.
  EXPECT_EQ(lua_.Str("a.activeSelf or a.activeInHierarchy"), "false");
  EXPECT_EQ(lua_.Str("a:CompareTag('Player')"), "true");
  // Leaf was never switched off itself; it counts as inactive because its parent A is.
  EXPECT_EQ(lua_.Str("a.transform:Find('Leaf').gameObject.activeInHierarchy"), "false");
  EXPECT_EQ(lua_.Str("engine.GameObject.Find('Leaf')"), "nil") << "inactive objects are not found";
  // Gives the name only if the comparison holds; otherwise the text would be "false".
  EXPECT_EQ(lua_.Str("root.transform.gameObject == root and root.transform.name"), "Root");
  lua_.Run("root.transform.name = 'Top'");
  EXPECT_EQ(root_->name(), "Top") << "a component's name is its object's";
}

TEST_F(EngineSurfaceTest, ComponentsComeAsTheirScriptClassesAndTheirValuesReachTheEngine) {
  // Values are written through script properties and read back from the C++ components. One color
  // is an engine.Color, the other a plain table with r, g, b and a.
  lua_.Run(R"(
    b = root.transform:Find('B').gameObject
    text = root.transform:Find('A/Leaf').gameObject:GetComponent('Text')
    text.text = text.text .. ' world'
    text.color = engine.Color(1, 0, 0, 1)
    b:GetComponent('Image').color = {r = 0, g = 1, b = 0, a = 0.5}
    slider = b:GetComponent('Slider')
    slider.value = 15
    toggle = b:GetComponent('Toggle')
    toggle.isOn = true)");
  EXPECT_EQ(leaf_->GetComponent<engine::Text>()->text(), "hello world");
  EXPECT_EQ(leaf_->GetComponent<engine::Text>()->color().g, 0);
  EXPECT_EQ(b_->GetComponent<engine::Image>()->color().a, 0.5f);
  EXPECT_EQ(b_->GetComponent<engine::Slider>()->value(), 10) << "clamped to the range";
  EXPECT_TRUE(b_->GetComponent<engine::Toggle>()->isOn());

  // The expressions use the globals set by the script above, so that script has to run first. A
  // component the object lacks reads as nil, and the same component fetched twice compares equal.
  const struct {
    const char* expression;
    const char* expected;
  } classes[] = {
      {"ClassOf(text)", "engine.Text"},
      {"ClassOf(slider)", "engine.Slider"},
      {"ClassOf(b:GetComponent('Button'))", "engine.Button"},
      {"ClassOf(b:GetComponent('RectTransform'))", "engine.RectTransform"},
      {"ClassOf(b:GetComponent('FancyText'))", "engine.Text"},
      {"ClassOf(root:GetComponentInChildren('Text'))", "engine.Text"},
      {"b:GetComponent('Canvas')", "nil"},
      {"slider.gameObject == b and slider:GetComponent('Toggle') == toggle", "true"},
  };
  for (const auto& c : classes) EXPECT_EQ(lua_.Str(c.expression), c.expected) << c.expression;
}

TEST_F(EngineSurfaceTest, WidgetEventsCallScriptListenersAndAnInoperableButtonIgnoresClicks) {
  // OnClick is a named global because Remove needs the same function that was given to Add; the
  // slider's anonymous listener could not be removed this way.
  lua_.Run(R"(
    clicks, values = 0, {}
    local b = root.transform:Find('B').gameObject
    button = b:GetComponent('Button')
    function OnClick() clicks = clicks + 1 end
    button.onClick:Add(OnClick)
    b:GetComponent('Slider').onValueChanged:Add(function(v) values[#values + 1] = v end))");
  auto* button = b_->GetComponent<engine::Button>();
  EXPECT_TRUE(button->Click());
  b_->GetComponent<engine::Slider>()->SetValue(3);
  // The slider hands its listener a float, which Lua writes with a decimal part, so 3 appears as
  // 3.0.
  EXPECT_EQ(lua_.Str("clicks .. ' ' .. table.concat(values, ',')"), "1 3.0");

  lua_.Run("button.interactable = false");
  // Click() tells whether the click was accepted, and gives false to the host and to a script
  // alike.
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(lua_.Str("button:Click()"), "false");
  // The button accepts clicks again before this one, so a count that stays at 1 shows that the
  // listener is gone.
  lua_.Run("button.interactable = true button.onClick:Remove(OnClick) button:Click()");
  EXPECT_EQ(lua_.Str("clicks"), "1");
}

TEST_F(EngineSurfaceTest, ADestroyedObjectReadsAsEmptyFromTheMomentItIsDestroyed) {
  // Leaf and its text are fetched before A is destroyed, so the script holds references to objects
  // that go down with their parent. Destroying nil, or an object already destroyed, is allowed.
  lua_.Run(R"(
    a = root.transform:Find('A').gameObject
    leaf = a.transform:Find('Leaf')
    text = leaf.gameObject:GetComponent('Text')
    image = root.transform:Find('B').gameObject:GetComponent('Image')
    engine.Object.Destroy(a)
    engine.Object.Destroy(image)
    engine.Object.Destroy(nil)
    engine.Object.Destroy(a))");
  // No Step has run yet, so these reads show that the objects leave the child count and the
  // searches at once, before their storage is freed. Destroying the image alone leaves B in place.
  const struct {
    const char* expression;
    const char* expected;
  } reads[] = {
      {"engine.isnull(a) and engine.isnull(leaf) and engine.isnull(text)", "true"},
      {"engine.isnull(image) and root.transform:Find('B').gameObject:GetComponent('Image') == nil", "true"},
      {"engine.isnull(root.transform:Find('B'))", "false"},
      {"root.transform.childCount", "1"},
      {"root.transform:Find('A')", "nil"},
      {"engine.GameObject.Find('Leaf')", "nil"},
  };
  for (const auto& r : reads) EXPECT_EQ(lua_.Str(r.expression), r.expected) << r.expression;
  // Reading, writing or calling through an emptied reference raises an error that names the class
  // and the member; engine.isnull can test the reference without one.
  EXPECT_THAT(lua_.ErrorOf("return a.name"), HasSubstr("engine.GameObject.name: object is destroyed"));
  EXPECT_THAT(lua_.ErrorOf("text.text = 'x'"), HasSubstr("engine.Text.text: object is destroyed"));
  EXPECT_THAT(lua_.ErrorOf("leaf:SetParent(nil)"), HasSubstr("engine.Transform.SetParent: object is destroyed"));
  Step();  // storage freed at the end of the frame: references stay empty
  EXPECT_EQ(lua_.Str("engine.isnull(a) and engine.isnull(text)"), "true");

  // The transform is passed on its own here, not its object, and the refusal appears as a line in
  // the log.
  lua_.Run("engine.Object.Destroy(root.transform)");
  EXPECT_TRUE(root_->IsAlive()) << "a transform goes only with its object";
  EXPECT_TRUE(log_->Contains("Can't destroy Transform component of 'Root'"));
}

TEST_F(EngineSurfaceTest, TimeScreenAndApplicationReadTheRunningEngine) {
  engine_->screen().SetSize(800, 600);
  engine_->screen().safeArea = engine::Rect{0, 20, 800, 560};
  engine_->application().version = "2.3.4";
  engine_->application().identifier = "com.tests.surface";
  engine_->application().systemLanguage = "ChineseSimplified";
  engine_->application().persistentDataPath = "/tmp/surface-data";
  // The scale is set before any frame runs, so it applies to all four frames below.
  lua_.Run("engine.Time.timeScale = 0.5 engine.Screen.sleepTimeout = engine.SleepTimeout.NeverSleep");
  // Four frames of 0.02 s make 0.08 s of unscaled time. At scale 0.5 a frame counts as 0.01 s,
  // which makes 0.04 s of scaled time.
  Step(4, 0.02f);
  EXPECT_EQ(engine_->time().timeScale, 0.5f);
  EXPECT_EQ(engine_->screen().sleepTimeout, engine::Screen::kNeverSleep);

  // Times are formatted to three places so that float rounding cannot change the text. The
  // rectangle's height is a float, hence 560.0 when read alone.
  const struct {
    const char* expression;
    const char* expected;
  } reads[] = {
      {"string.format('%.3f %.3f', engine.Time.deltaTime, engine.Time.unscaledDeltaTime)", "0.010 0.020"},
      {"string.format('%.3f %.3f', engine.Time.time, engine.Time.unscaledTime)", "0.040 0.080"},
      {"engine.Time.frameCount", "4"},
      {"engine.Screen.width .. 'x' .. engine.Screen.height", "800x600"},
      {"engine.Screen.safeArea", "Rect(0, 20, 800, 560)"},
      {"engine.Screen.safeArea.height", "560.0"},
      {"engine.Application.version .. ' ' .. engine.Application.identifier", "2.3.4 com.tests.surface"},
      {"engine.Application.platform", "Linux"},
      {"engine.Application.systemLanguage", "ChineseSimplified"},
      {"engine.Application.persistentDataPath", "/tmp/surface-data"},
  };
  for (const auto& r : reads) EXPECT_EQ(lua_.Str(r.expression), r.expected) << r.expression;

  // In Lua 0/0 is not a number and 1/0 is infinity. The first compares false with everything, so a
  // bare check for values below zero would let it through.
  for (const char* bad : {"-1", "0/0", "1/0"}) {
    EXPECT_THAT(lua_.ErrorOf(std::string("engine.Time.timeScale = ") + bad), HasSubstr("is not a time scale")) << bad;
  }
  EXPECT_EQ(engine_->time().timeScale, 0.5f) << "a refused scale changes nothing";
  lua_.Run("engine.Time.timeScale = 0");
  EXPECT_EQ(engine_->time().timeScale, 0.0f) << "zero pauses scaled time";
  EXPECT_THAT(lua_.ErrorOf("engine.Time.frameCount = 1"), HasSubstr("read-only"));
}

TEST_F(EngineSurfaceTest, WithNoEngineRunningAUseIsAScriptError) {
  // Ends the engine while the Lua environment lives on, so the bindings have to notice that it is
  // gone when they are used.
  engine_.reset();
  for (const char* code : {"return engine.Time.deltaTime", "return engine.GameObject.Find('Root')",
                           "engine.Application.Quit()"}) {
    EXPECT_THAT(lua_.ErrorOf(code), HasSubstr("no engine is running")) << code;
  }
}

TEST_F(EngineSurfaceTest, DebugWritesEngineLogLinesOfItsKindForAnyValue) {
  // Any value is written as its Lua text, with __tostring applied, and braces in it are not
  // treated as placeholders. Assert writes only when its condition is false, with a default text
  // if none is given.
  lua_.Run(R"(
    engine.Debug.Log('plain ' .. 1)
    engine.Debug.LogWarning(engine.Vector3(1, 2, 3))
    engine.Debug.LogError(setmetatable({}, {__tostring = function() return 'custom text' end}))
    engine.Debug.Log(nil)
    engine.Debug.Log('{0} stays as written')
    engine.Debug.Assert(true, 'never written')
    engine.Debug.Assert(false, 'the check failed')
    engine.Debug.Assert(false))");
  // ElementsAre demands exactly these lines in this order, so a stray or doubled line fails too.
  EXPECT_THAT(log_->Messages(engine::LogKind::Log),
              testing::ElementsAre("plain 1", "nil", "{0} stays as written"));
  EXPECT_THAT(log_->Messages(engine::LogKind::Warning), testing::ElementsAre("Vector3(1, 2, 3)"));
  EXPECT_THAT(log_->Messages(engine::LogKind::Error), testing::ElementsAre("custom text"));
  EXPECT_THAT(log_->Messages(engine::LogKind::Assert), testing::ElementsAre("the check failed", "Assertion failed"));

  // An error raised inside __tostring reaches the calling script instead of being swallowed by the
  // log call.
  EXPECT_THAT(lua_.ErrorOf("engine.Debug.Log(setmetatable({}, {__tostring = function() error('broken') end}))"),
              HasSubstr("broken"));
  EXPECT_THAT(lua_.ErrorOf("engine.Debug.Log(setmetatable({}, {__tostring = function() return {} end}))"),
              HasSubstr("'__tostring' must return a string"));
  // Still the three lines from the first script.
  EXPECT_EQ(log_->Messages(engine::LogKind::Log).size(), 3u) << "a value without text writes no line";
}

TEST_F(EngineSurfaceTest, QuitAsksTheEngineToQuitWithTheCode) {
  EXPECT_FALSE(engine_->quitRequested());
  // Only records the request and its code; the engine keeps running, as the check of hasQuit()
  // shows.
  lua_.Run("engine.Application.Quit(3)");
  EXPECT_TRUE(engine_->quitRequested());
  EXPECT_EQ(engine_->quitCode(), 3);
  EXPECT_FALSE(engine_->hasQuit()) << "the runner quits after the frame";
  // A later request replaces the code of the earlier one, and a call without a code means 0.
  lua_.Run("engine.Application.Quit()");
  EXPECT_EQ(engine_->quitCode(), 0);
  // A fractional code is refused, not cut to 1.
  EXPECT_THAT(lua_.ErrorOf("engine.Application.Quit(1.5)"), HasSubstr("number has no integer representation"));
}
