// The interface scene of ui_scene.h.
#include "tests/engine/ui/ui_scene.h"

#include "engine/content/object_template.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

namespace uitest {

namespace {

// Builds a fixed two-canvas scene from JSON templates and gives event-system tests helpers to find
// its objects, list the raycast hits at a pixel and count clicks. The fixture constructor does the
// setup in order: component types, an empty event log, the screen size, then the templates.
// Recorder components in the scene append to the log returned by Events(), which tests read back
// after feeding input.
const char* kFront = R"({ "name": "Front", "rect": true, "layer": "UI",
  "components": [ {"type": "Canvas", "sortingOrder": 5}, {"type": "CanvasScaler", "referenceResolution": [500, 1000]},
                  {"type": "GraphicRaycaster"} ],
  "children": [
    { "name": "Popup", "transform": {"anchoredPosition": [0, 150], "sizeDelta": [100, 100]},
      "components": [ {"type": "Image"} ] } ] })";

// Sibling order matters here, because CoverBtn overlaps Button and must come after it. Label's
// anchors run from 0 to 1 with no size delta, so it fills Button. Spill reaches outside its masked
// parent: Window ends at pixel 600 and Spill spans 560 to 760, so just the strip from 560 to 600
// lies inside the mask.
const char* kBack = R"({ "name": "Back", "rect": true, "layer": "UI",
  "components": [ {"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [500, 1000]},
                  {"type": "GraphicRaycaster"} ],
  "children": [
    { "name": "Banner", "transform": {"anchoredPosition": [0, 150], "sizeDelta": [200, 100]},
      "components": [ {"type": "Image"} ] },
    { "name": "Button", "transform": {"sizeDelta": [100, 100]},
      "components": [ {"type": "Image"}, {"type": "Button"}, {"type": "Tests.HoverRecorder"} ],
      "children": [ { "name": "Label", "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                      "components": [ {"type": "Text", "text": "OK"} ] } ] },
    { "name": "CoverBtn", "transform": {"anchoredPosition": [50, 0], "sizeDelta": [100, 100]},
      "components": [ {"type": "Image"}, {"type": "Button"}, {"type": "Tests.HoverRecorder"} ] },
    { "name": "Caption", "transform": {"anchoredPosition": [-200, 0], "sizeDelta": [40, 40]},
      "components": [ {"type": "Text", "raycastTarget": true} ] },
    { "name": "Far", "transform": {"anchoredPosition": [200, 450], "sizeDelta": [40, 40]},
      "components": [ {"type": "Image"} ] },
    { "name": "Window", "transform": {"anchoredPosition": [0, -300], "sizeDelta": [100, 100]},
      "components": [ {"type": "RectMask2D"} ],
      "children": [ { "name": "Spill", "transform": {"anchoredPosition": [80, 0], "sizeDelta": [100, 40]},
                      "components": [ {"type": "Image"} ] } ] },
    { "name": "Ghost", "transform": {"anchoredPosition": [-200, -300], "sizeDelta": [40, 40]},
      "components": [ {"type": "Image", "raycastTarget": false} ] },
    { "name": "Asleep", "active": false, "transform": {"anchoredPosition": [-200, 300], "sizeDelta": [40, 40]},
      "components": [ {"type": "Image"} ] },
    { "name": "Off", "transform": {"anchoredPosition": [200, -300], "sizeDelta": [40, 40]},
      "components": [ {"type": "Image", "enabled": false} ] },
    { "name": "Check", "transform": {"anchoredPosition": [-200, -150], "sizeDelta": [40, 40]},
      "components": [ {"type": "Image"}, {"type": "Toggle"} ] },
    { "name": "List", "transform": {"anchoredPosition": [200, -150], "sizeDelta": [100, 100]},
      "components": [ {"type": "Image"}, {"type": "Tests.DragRecorder"} ],
      "children": [ { "name": "Item", "transform": {"sizeDelta": [40, 40]},
                      "components": [ {"type": "Image"}, {"type": "Button"} ] } ] } ] })";

const char* kEventSystem = R"({ "name": "EventSystem", "components": [ {"type": "EventSystem"} ] })";

// A template that does not parse ends this function with a recorded failure, but the constructor
// that called it carries on with the next template.
void Instantiate(const char* text) {
  auto parsed = engine::ObjectTemplate::Parse(text);
  ASSERT_TRUE(parsed) << parsed.message();
  (*parsed)->Instantiate();
}

}  // namespace

// The function-local static is created on first use and lives until the process ends, so entries
// outlast the test that wrote them.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

UiSceneTest::UiSceneTest() {
  engine::RegisterEngineComponents();
  // The recorders must be registered before the templates are instantiated, since the JSON refers
  // to them by type name.
  engine::ComponentRegistry::Register<HoverRecorder>();
  engine::ComponentRegistry::Register<DragRecorder>();
  Events().clear();
  engine_->screen().SetSize(1000, 2000);
  // Front goes in before Back although its sorting order is higher, so creation order and sorting
  // order disagree about the two canvases.
  for (const char* text : {kFront, kBack, kEventSystem}) Instantiate(text);
}

// The part before the first slash names the root and the rest is looked up below it:
// "Back/List/Item" finds "Back", then "List/Item". The result is null when either step finds
// nothing.
engine::GameObject* UiSceneTest::Object(const std::string& path) const {
  const size_t slash = path.find('/');
  engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  engine::Transform* found = root->transform()->Find(path.substr(slash + 1));
  return found ? found->gameObject() : nullptr;
}

std::vector<std::string> UiSceneTest::HitsAt(float x, float y) const {
  engine::PointerEventData data;
  data.position = {x, y};
  std::vector<engine::RaycastResult> hits;
  events().RaycastAll(data, hits);
  std::vector<std::string> names;
  for (const engine::RaycastResult& hit : hits) names.push_back(hit.gameObject->name());
  return names;
}

int& UiSceneTest::CountClicks(const std::string& path) {
  // Each counter has its own heap allocation, so the pointer held by the listener and the returned
  // reference stay valid when the vector grows. They end with the fixture. The path must name an
  // object that has a Button.
  counters_.push_back(std::make_unique<int>(0));
  int* count = counters_.back().get();
  Object(path)->GetComponent<engine::Button>()->onClick.AddListener([count] { ++*count; });
  return *count;
}

}  // namespace uitest
