// Reading the launcher's progress view without creating anything.
#include "app/gameclient/run_launcher_status.h"

#include "boot/game_launcher.h"
#include "boot/update_view.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace gameclient {

namespace {
// The launcher lives on the global object, a scene root: the roots are all there is to look at.
Game::GameLauncher* LiveLauncher() {
  for (engine::Transform* root : engine::Engine::Current().SceneRoots()) {
    engine::GameObject* object = root->gameObject();
    if (object->IsAlive() && object->activeSelf() && object->name() == Game::GameLauncher::kGlobalName) {
      return object->GetComponent<Game::GameLauncher>();
    }
  }
  return nullptr;
}

bool ActiveElement(const engine::Component* element) {
  return element && element->gameObject()->activeInHierarchy();
}
}  // namespace

std::optional<StatusFigures> LauncherStatus() {
  // GameLauncher::Instance() would add a launcher where there is none; look it up instead.
  Game::GameLauncher* launcher = LiveLauncher();
  Game::UpdateView* view = launcher ? launcher->updater().get() : nullptr;
  if (!view) return std::nullopt;
  engine::Text* status = view->txtStat();
  engine::Text* progress = view->txtProg();
  engine::Slider* bar = view->slider();
  if (!ActiveElement(status) && !ActiveElement(progress) && !ActiveElement(bar)) return std::nullopt;
  StatusFigures figures;
  if (status) figures.status = status->text();
  if (progress) figures.progress = progress->text();
  if (bar && bar->maxValue() != bar->minValue()) {
    figures.fraction = (bar->value() - bar->minValue()) / (bar->maxValue() - bar->minValue());
  }
  return figures;
}

}  // namespace gameclient
