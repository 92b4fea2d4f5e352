// The launcher's hand-over point.
#include "boot/game_launcher.h"

#include "boot/update_view.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Game {

void GameLauncher::Init() {
  updater_ = BaseView::CreateView<UpdateView>();
  if (!updater_->UIObj()) updater_.reset();
}

void GameLauncher::CheckUpdate() {
  engine::LogInfo("GameLauncher.CheckUpdate reached: the update flow is not built yet, so the client stops here");
  engine::Engine::Current().RequestQuit(0);
}

void GameLauncher::EnterGame(bool /*realy*/) {
  engine::LogInfo("GameLauncher.EnterGame reached: entering the game is not built yet, so the client stops here");
  engine::Engine::Current().RequestQuit(0);
}

}  // namespace Game
