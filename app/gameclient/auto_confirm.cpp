// Auto-confirm of the launcher's pop-ups.
#include "app/gameclient/auto_confirm.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/widgets.h"
#include "presentation/engine_helper.h"

namespace gameclient {

namespace {

// Presses BtnConfirm on HintView pop-ups, from a system that runs in the input stage. A run first
// gathers the pop-ups as references, leaving out ids in handled_, and then presses them one by
// one, because a press can change the scene being walked. The registered callback holds this
// object's address, so the destructor has to remove the system.
constexpr const char* kPopUpName = "HintView";

std::vector<engine::GameObject*> ActivePopUps(engine::Engine& engine) {
  std::vector<engine::GameObject*> found;
  for (engine::Transform* root : engine.SceneRoots()) {
    root->gameObject()->VisitSubtreePublic([&found](const engine::GameObject& object) {
      // The visitor hands out const objects, but pressing a button needs a mutable one.
      if (object.name() == kPopUpName) found.push_back(const_cast<engine::GameObject*>(&object));
      return true;
    });
  }
  return found;
}

std::string ChildText(engine::GameObject* popUp, const std::string& child) {
  auto* text = Common::Utils::EngineHelper::GetTheChildComponent<engine::Text>(popUp, child);
  return text ? text->text() : std::string();
}

}  // namespace

AutoConfirm::AutoConfirm(engine::Engine& engine) : engine_(engine) {
  system_ = engine_.AddSystem(engine::FrameStage::Input, [this] { RunFrame(); });
}

AutoConfirm::~AutoConfirm() { engine_.RemoveSystem(system_); }

void AutoConfirm::RunFrame() {
  // Ids stay valid after a press destroys the object: they are never reused in a process.
  std::vector<engine::Ref<engine::GameObject>> popUps;
  for (engine::GameObject* object : ActivePopUps(engine_)) {
    if (!handled_.count(object->id())) popUps.emplace_back(object);
  }
  for (const engine::Ref<engine::GameObject>& ref : popUps) {
    engine::GameObject* popUp = ref.get();
    if (!popUp || !popUp->activeInHierarchy()) continue;  // closed by an earlier press this frame
    auto* button = Common::Utils::EngineHelper::GetTheChildComponent<engine::Button>(popUp, "BtnConfirm");
    if (!button) {
      engine::LogWarning("auto-confirm: HintView has no BtnConfirm button to press");
      handled_.insert(ref.id());
      continue;
    }
    // Not recorded in handled_, so the next frame looks at this pop-up again.
    if (!button->IsOperable()) continue;
    // Recorded and logged before the click: the click can destroy the pop-up, and its title and
    // text could not be read afterwards.
    handled_.insert(ref.id());
    engine::LogInfo("auto-confirm: pressed BtnConfirm of HintView \"{0}\": {1}", ChildText(popUp, "TxtTitle"),
                    ChildText(popUp, "TxtInfo"));
    button->Click();
  }
}

}  // namespace gameclient
