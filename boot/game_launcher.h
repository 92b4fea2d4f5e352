// GameLauncher: the update launcher, reached from the boot through CheckUpdate.
//
// This build has the hand-over point and the progress view: CheckUpdate says plainly that the update
// flow is not part of it and asks the application to quit, so a run ends there instead of
// pretending to update.
#pragma once

#include <memory>

#include "boot/u_global_singleton.h"

namespace Game {

class UpdateView;

class GameLauncher : public Common::Template::UGlobalSingleton<GameLauncher> {
  ENGINE_COMPONENT("Game.GameLauncher")

 public:
  // Starts the update flow.
  void CheckUpdate();
  // Enters the game; the argument is not used.
  void EnterGame(bool realy);
  // Creates the progress view.
  void Init() override;
  // The progress view (none when its template is missing).
  const std::shared_ptr<UpdateView>& updater() const { return updater_; }

 private:
  std::shared_ptr<UpdateView> updater_;
};

}  // namespace Game
