// Object templates, canvas scaling, widget events and message delivery.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/object_template.h"
#include "engine/content/resources.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/json_parse.h"
#include "engine/core/messages.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/nested_json.h"
#include "tests/support/temp_dir.h"

namespace {

// Parses JSON object templates and checks the live objects built from them, then covers the
// canvas, widgets, messages and the resource folder. AwakeProbe writes its object's name and note
// to this shared list when it wakes, which makes the order of Awake calls visible to the tests.
// The fixture registers the component types that templates name and empties the list, so
// registration must come before instantiation and one test's entries do not reach the next.
std::vector<std::string> g_awake_order;

class AwakeProbe : public engine::Component {
  ENGINE_COMPONENT("Tests.AwakeProbe")
 public:
  // Stays at -1 until Awake runs, so "not woken" can be told from "woken without children".
  int children_seen = -1;
  std::string note;
  void ReadFields(const engine::FieldReader& f) override { note = f.String("note"); }

 protected:
  void Awake() override {
    // Counts the children at the moment of waking: a count short of the template's would mean
    // Awake ran before the tree was complete.
    children_seen = transform()->childCount();
    g_awake_order.push_back(gameObject()->name() + ":" + note);
  }
};

class TemplateTest : public testsupport::EngineTest {
 protected:
  TemplateTest() {
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Register<AwakeProbe>();
    g_awake_order.clear();
  }
};

// Covers several rules at once: a component named with and without its "Tests." prefix, a layer
// given by name, an inactive object with a component, and a type nobody registered. Hidden asks
// for no rect, so it can only get one from its parent.
const char* kTree = R"({
  "name": "UICanvas", "rect": true, "layer": "UI",
  "components": [ {"type": "Canvas", "sortingOrder": 3},
                  {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
                  {"type": "Tests.AwakeProbe", "note": "root"} ],
  "children": [
    { "name": "NotchFit", "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [ {"type": "AwakeProbe", "note": "fit"} ],
      "children": [ { "name": "Hidden", "active": false, "components": [ {"type": "Button"} ] } ] },
    { "name": "Broken", "components": [ {"type": "NoSuchThing"} ] }
  ] })";

}  // namespace

TEST_F(TemplateTest, BuildsTheWholeTreeBeforeTheFirstAwake) {
  auto tpl = engine::ObjectTemplate::Parse(kTree);
  ASSERT_TRUE(tpl) << tpl.message();
  engine::GameObject* root = (*tpl)->Instantiate();
  EXPECT_EQ(root->name(), "UICanvas");
  // The template says "UI"; the name is resolved to layer number 5.
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(root->GetComponent<engine::Canvas>()->sortingOrder(), 3);
  // Both children count, Broken included: an unknown component type is logged and left out, while
  // its object is still built.
  EXPECT_EQ(root->GetComponent<AwakeProbe>()->children_seen, 2);
  // The parent wakes before its child, and the notes show that fields were read before Awake.
  EXPECT_EQ(g_awake_order, (std::vector<std::string>{"UICanvas:root", "NotchFit:fit"}));
  auto* hidden = root->transform()->Find("NotchFit/Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  EXPECT_NE(dynamic_cast<engine::RectTransform*>(hidden), nullptr);  // children of rects are rects
  EXPECT_TRUE(log_->Contains("unknown component type 'NoSuchThing' on 'Broken'"));
}

TEST_F(TemplateTest, TreesNestedNearTheJsonLimitBuildAndDeeperTextIsRefused) {
  auto refused = engine::ObjectTemplate::Parse(R"({"children": [)" + testsupport::OpenJsonArrays());
  EXPECT_EQ(refused.code(), engine::StatusCode::invalid_data);
  EXPECT_NE(refused.message().find("nesting deeper than 512 levels"), std::string::npos) << refused.message();

  // Every object of the chain is two levels, the object and its "children" list.
  const int objects = engine::kMaxJsonDepth / 2 - 1;
  std::string text;
  // With the limit at 512 this is 512 / 2 - 1 = 255 objects. The last one opens at level 509, its
  // lists at 510 and its probe at 511, just inside the limit.
  for (int i = 0; i < objects; ++i) text += R"({"name": "n", "components": [{"type": "Tests.AwakeProbe"}], "children": [)";
  for (int i = 0; i < objects; ++i) text += "]}";
  auto tpl = engine::ObjectTemplate::Parse(text);
  ASSERT_TRUE(tpl) << tpl.message();
  engine::Transform* at = (*tpl)->Instantiate()->transform();
  int depth = 1;
  // Follows the first child down to the object without children. The count starts at 1 for the
  // root, so it ends equal to the number of objects.
  for (; at->childCount() > 0; ++depth) at = at->GetChild(0);
  EXPECT_EQ(depth, objects);
  EXPECT_EQ(g_awake_order.size(), static_cast<std::size_t>(objects));
}

TEST_F(TemplateTest, RectSizesFollowTheCanvasScaler) {
  // Matching the width gives a scale of 540 / 1080 = 0.5. NotchFit is anchored to all four edges,
  // so its size is the screen's in canvas units: 540 / 0.5 = 1080 by 960 / 0.5 = 1920.
  engine_->screen().SetSize(540, 960);  // half the reference resolution
  auto tpl = engine::ObjectTemplate::Parse(kTree);
  ASSERT_TRUE(tpl) << tpl.message();
  engine::GameObject* root = (*tpl)->Instantiate();
  auto* fit = static_cast<engine::RectTransform*>(root->transform()->Find("NotchFit"));
  EXPECT_FLOAT_EQ(root->GetComponent<engine::CanvasScaler>()->scaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(fit->size().x, 1080);
  EXPECT_FLOAT_EQ(fit->size().y, 1920);
  engine_->screen().SetSize(1080, 2340);
  // A match of 1 follows the height instead: the scale is 2340 / 1920 = 1.21875, so the height
  // stays 1920 and the width becomes 1080 / 1.21875, about 886.15. The sizes are read with no
  // frame stepped in between.
  root->GetComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(1);
  EXPECT_FLOAT_EQ(fit->size().y, 1920);
  EXPECT_NEAR(fit->size().x, 1080 * 1920 / 2340.0, 1e-2);
}

TEST_F(TemplateTest, WidgetsRaiseEventsOnlyOnChangeAndWhenOperable) {
  auto* o = engine::GameObject::Create("w", true);
  auto* slider = o->AddComponent<engine::Slider>();
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  slider->SetValue(0.5f);
  slider->SetValue(0.5f);
  // The clamp comes before the comparison and the event, so listeners get 1 and not 7. The
  // repeated 0.5 above raises nothing, which leaves two values in all.
  slider->SetValue(7);  // clamped to 1
  EXPECT_EQ(values, (std::vector<float>{0.5f, 1}));

  auto* button = o->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(button->Click());
  button->SetInteractable(false);
  EXPECT_FALSE(button->Click());
  o->SetActive(false);
  // Made interactable again so that the inactive object is the only thing left to refuse the
  // click.
  button->SetInteractable(true);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(clicks, 1);
}

TEST_F(TemplateTest, MessagesReachNamedObjects) {
  auto* o = engine::GameObject::Create("AndroidWapper");
  auto* host = o->AddComponent<testsupport::TaskHost>();
  std::string got;
  // The handler is registered by name on the component; a message finds the object by its name
  // first and then the handler. Either one missing gives false, and a missing object is logged as
  // well.
  host->RegisterMessage("OnNativeMessage", [&](const std::string& arg) { got = arg; });
  EXPECT_TRUE(engine::SendMessageTo("AndroidWapper", "OnNativeMessage", "hello"));
  EXPECT_EQ(got, "hello");
  EXPECT_FALSE(engine::SendMessageTo("AndroidWapper", "Missing", "x"));
  EXPECT_FALSE(engine::SendMessageTo("Nobody", "OnNativeMessage", "x"));
  EXPECT_TRUE(log_->Contains("no active object named Nobody"));
}

TEST_F(TemplateTest, ResourcesStayInsideTheirFolder) {
  // Files beside the root that an unconfined lookup would find, under every name form it tries.
  testsupport::TempDir dir;
  const std::filesystem::path root = dir.File("resources");
  std::filesystem::create_directories(root);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // lookup.
  std::ofstream(root / "inside.txt") << "inside";
  std::ofstream(dir.File("secret.txt")) << "secret";
  std::ofstream(dir.File("secret.template.json")) << R"({"name": "Secret"})";
  engine::Resources resources;
  resources.SetRoot(root);
  // Shows that the lookup works and adds the extension itself; without this, the refusals below
  // could pass merely because nothing is ever found.
  ASSERT_EQ(resources.LoadText("inside"), "inside");
  // Three ways out: a climb from the root, an absolute path, which would replace the root when
  // joined to it, and a climb hidden behind a folder, where "sub/../../secret" comes down to
  // "../secret".
  for (const std::string& escape : {std::string("../secret"), dir.File("secret").string(), std::string("sub/../../secret")}) {
    SCOPED_TRACE(escape);
    EXPECT_EQ(resources.LoadText(escape), std::nullopt);
    EXPECT_EQ(resources.LoadTemplate(escape), nullptr);
  }
}
