// GameLauncher: the update launcher, reached from the boot through CheckUpdate.
//
// This build has the hand-over point only: CheckUpdate says plainly that the update flow is not
// part of it and asks the application to quit, so a run ends there instead of pretending to update.
#pragma once

#include "boot/u_global_singleton.h"

namespace Game {

class GameLauncher : public Common::Template::UGlobalSingleton<GameLauncher> {
  ENGINE_COMPONENT("Game.GameLauncher")

 public:
  // Starts the update flow.
  void CheckUpdate();
  // Enters the game; the argument is not used.
  void EnterGame(bool realy);
};

}  // namespace Game
