// The probe package and its components.
#include "tests/app/gameclient/run_probe.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "boot/hint_view.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/widgets.h"

namespace runprobe {

namespace {

// Builds a throwaway package whose scene components turn clicks, messages, keys and touches into
// log lines, then runs the client on it in this process. A ProbePackage registers the components
// and writes the scene; Run fills in the package's paths, calls the client and collects the log;
// Has and Matching query the collected lines. Tests therefore see only what reached the log. Each
// line carries the engine's frame count at the moment it is written, which lets them check timing
// as well as content.
std::uint64_t Frame() { return engine::Engine::Current().time().frameCount; }

class InputProbe : public engine::Component {
  ENGINE_COMPONENT("Tests.InputProbe")

 public:
  // Listeners are attached in Awake so that they are in place before the first input event can
  // arrive.
  void Awake() override {
    // Receiver comes before Panel in kScene, so this lookup needs the whole tree to exist before
    // Awake runs.
    engine::Transform* panel = engine::GameObject::Find("Panel")->transform();
    panel->Find("Btn")->gameObject()->GetComponent<engine::Button>()->onClick.AddListener(
        [] { engine::LogInfo("probe: click at frame {0}", Frame()); });
    panel->Find("Toggle")->gameObject()->GetComponent<engine::Toggle>()->onValueChanged.AddListener(
        [](bool on) { engine::LogInfo("probe: toggle {0} at frame {1}", on, Frame()); });
    RegisterMessage("OnMessage", [](const std::string& text) { engine::LogInfo("probe: message {0} at frame {1}", text, Frame()); });
    // The 7 becomes the client's exit code, which tells a quit the game asked for from other ends
    // of the run.
    RegisterMessage("Quit", [](const std::string&) { engine::Engine::Current().RequestQuit(7); });
  }
  void Start() override { engine::LogInfo("probe: random {0}", engine::Engine::Current().random().value()); }
  void Update() override {
    if (engine::Input::GetKeyDown(engine::KeyCode::W)) engine::LogInfo("probe: input W down at frame {0}", Frame());
    if (engine::Input::GetKeyUp(engine::KeyCode::W)) engine::LogInfo("probe: input W up at frame {0}", Frame());
    // Indexed by the value of TouchPhase, so the order must match that enum.
    constexpr const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
      const engine::Touch touch = engine::Input::GetTouch(i);
      // A resting finger would otherwise add a line in each frame it is held.
      if (touch.phase == engine::TouchPhase::Stationary) continue;
      engine::LogInfo("probe: input touch {0} {1} at frame {2}", touch.fingerId, kPhases[static_cast<int>(touch.phase)], Frame());
    }
  }
  void OnApplicationQuit() override { engine::LogInfo("probe: application quit after frame {0}", Frame()); }
};

class PopUpProbe : public engine::Component {
  ENGINE_COMPONENT("Tests.PopUpProbe")

 public:
  void Start() override {
    // The callback runs when the pop-up is confirmed, so its line proves the press reached the
    // launcher's button.
    Game::HintView::Show("Update", "2 MB to download", [] { engine::LogInfo("probe: confirmed at frame {0}", Frame()); });
    // Shares the name HintView with the launcher's pop-up but stays in the scene, as its button
    // only logs. Its children hang directly below it.
    engine::GameObject* sticky = engine::GameObject::Create("HintView", true);
    AddText(sticky, "TxtTitle", "Sticky");
    AddText(sticky, "TxtInfo", "stays");
    engine::GameObject* button = engine::GameObject::Create("BtnConfirm", true);
    button->transform()->SetParent(sticky->transform(), false);
    button->AddComponent<engine::Button>()->onClick.AddListener(
        [] { engine::LogInfo("probe: sticky pressed at frame {0}", Frame()); });
  }

 private:
  static void AddText(engine::GameObject* parent, const char* name, const char* text) {
    engine::GameObject* child = engine::GameObject::Create(name, true);
    child->transform()->SetParent(parent->transform(), false);
    child->AddComponent<engine::Text>()->SetText(text);
  }
};

// Creates missing parent folders first, since ofstream does not. The stream is a temporary, so the
// file is flushed and closed when the statement ends and can be read at once.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Not valid JSON until POPUPS is replaced. The marker stands after the last child without a comma,
// so the replacement has to bring its own.
const char* kScene = R"({ "name": "Probe", "children": [
  { "name": "Receiver", "components": [ { "type": "Tests.InputProbe" } ] },
  { "name": "Panel", "children": [
    { "name": "Btn", "components": [ { "type": "Button" } ] },
    { "name": "Toggle", "components": [ { "type": "Toggle" } ] },
    { "name": "Hidden", "active": false, "components": [ { "type": "Button" } ] },
    { "name": "Locked", "components": [ { "type": "Button", "interactable": false } ] },
    { "name": "Plain" } ] }
  POPUPS ] })";

}  // namespace

// path_ is taken from dir_, which works because the header declares dir_ first. Registration must
// come before a run, as the scene names its components by type text; it is repeated for each
// package.
ProbePackage::ProbePackage(bool pop_ups) : path_(dir_.path().string()) {
  engine::ComponentRegistry::Register<InputProbe>();
  engine::ComponentRegistry::Register<PopUpProbe>();
  Write(dir_.File("build_settings.json"), R"({"first_scene": "Scenes/Probe"})");
  std::string scene = kScene;
  // The 6 is the length of POPUPS. Without pop-ups the marker becomes nothing, and Panel is then
  // the last child.
  scene.replace(scene.find("POPUPS"), 6,
                pop_ups ? R"(, { "name": "PopUps", "components": [ { "type": "Tests.PopUpProbe" } ] })" : "");
  Write(dir_.File("Resources/Scenes/Probe.template.json"), scene);
  if (pop_ups) {
    // The launcher's own canvas and pop-up templates, as the demo ships them.
    const std::filesystem::path demo = std::filesystem::path(PROJECT_SOURCE_DIR_PATH) / "examples/demo/Resources";
    for (const char* file : {"Templates/UICanvas.template.json", "Splash/PopUpdateFailed.template.json"}) {
      // copy_file does not create folders, so the target's parent has to exist first.
      std::filesystem::create_directories((dir_.path() / "Resources" / file).parent_path());
      std::filesystem::copy_file(demo / file, dir_.path() / "Resources" / file);
    }
  }
}

// With an empty text nothing is written and only the path comes back, as for log, data and dump
// files that the run creates.
std::string ProbePackage::File(const std::string& name, const std::string& text) const {
  std::filesystem::path path = dir_.File(name);
  if (!text.empty()) Write(path, text);
  return path.string();
}

// Matches the complete line, including the kind and the tab in front of the message.
bool ProbeRun::Has(const std::string& line) const {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Keeps the log's order and any duplicates, so callers can check both sequence and count.
std::vector<std::string> ProbeRun::Matching(const std::string& text) const {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) out.push_back(line);
  }
  return out;
}

// Takes options by value and overwrites package, quiet, data_dir and log_file, so values a test
// sets for these have no effect. The log is read only after the client has returned.
ProbeRun Run(const ProbePackage& package, gameclient::RunOptions options) {
  options.package = package.path();
  options.quiet = true;
  options.data_dir = package.File("data");
  options.log_file = package.File("run.log");
  ProbeRun run;
  run.exit_code = gameclient::RunClient(options);
  std::ifstream in(options.log_file);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

}  // namespace runprobe
