// The scene of event_trigger_scene.h.
#include "tests/presentation/event_trigger_scene.h"

#include "engine/content/object_template.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "presentation/pointer_bindings.h"

namespace pointertest {

namespace {

// Builds the pointer tests' canvas and event system from JSON templates and plays touches on them
// frame by frame. The constructor registers the component types and sizes the screen, which has to
// precede BuildScene because the templates name those types. Tap is a Drag without moves, and Drag
// feeds the touch and steps the engine.
std::string CanvasTemplate(const std::string& overlayFields) {
  const std::string button = R"(, "transform": {"anchoredPosition": [0, 500], "sizeDelta": [200, 200]},
      "components": [ {"type": "Image"}, {"type": "Button"} ] })";
  // The comma is added only when there are fields, so the JSON stays valid: "depth": 2 becomes ,
  // "depth": 2 after the type.
  const std::string pass = overlayFields.empty() ? "" : ", " + overlayFields;
  // Positions count from the canvas centre (500, 1000), so Card at (-300, 0) is centred on (200,
  // 1000).
  return R"({ "name": "Canvas", "rect": true, "layer": "UI",
  "components": [ {"type": "Canvas"}, {"type": "GraphicRaycaster"} ],
  "children": [
    { "name": "Card", "transform": {"anchoredPosition": [-300, 0], "sizeDelta": [100, 100]},
      "components": [ {"type": "Image"} ] },
    { "name": "Slot", "transform": {"anchoredPosition": [300, 0], "sizeDelta": [100, 100]},
      "components": [ {"type": "Image"} ] },
    { "name": "C")" + button + R"(, { "name": "B")" + button + R"(, { "name": "A")" + button + R"(,
    { "name": "Overlay", "transform": {"anchoredPosition": [0, 500], "sizeDelta": [200, 200]},
      "components": [ {"type": "Image"}, {"type": "Common.Utils.PassEventHander")" + pass + R"(} ] } ] })";
}

void Instantiate(const std::string& text) {
  // A failed ASSERT_TRUE returns from this helper alone; the calling test goes on.
  auto parsed = engine::ObjectTemplate::Parse(text);
  ASSERT_TRUE(parsed) << parsed.message();
  (*parsed)->Instantiate();
}

}  // namespace

PointerSceneTest::PointerSceneTest() {
  engine::RegisterEngineComponents();
  Common::Utils::RegisterPointerComponents();
  engine_->screen().SetSize(1000, 2000);
}

void PointerSceneTest::BuildScene(const std::string& overlayFields) {
  Instantiate(CanvasTemplate(overlayFields));
  Instantiate(R"({ "name": "EventSystem", "components": [ {"type": "EventSystem"} ] })");
}

engine::GameObject* PointerSceneTest::Object(const std::string& path) const {
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  if (!canvas || path == "Canvas") return canvas;
  engine::Transform* found = canvas->transform()->Find(path);
  return found ? found->gameObject() : nullptr;
}

// With 0 steps the loop in Drag never runs, so its division by steps is not reached.
void PointerSceneTest::Tap(engine::Vector2 at) { Drag(at, at, 0); }

void PointerSceneTest::Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
  feed().BeginTouch(0, from);
  Step();
  for (int i = 1; i <= steps; ++i) {
    // From x = 200 to 240 in 4 steps gives 210, 220, 230 and 240; the last fraction is exactly 1.
    feed().MoveTouch(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Step();
  }
  feed().EndTouch(0);
  Step();
  Step();
}

}  // namespace pointertest
