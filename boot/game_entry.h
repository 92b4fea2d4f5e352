// GameEntry: the boot component of the first scene. When first enabled it starts the start-up task:
//   step 1: fit "NotchFit" of the interface canvas to the safe area, set the canvas scaler's match,
//           keep the screen awake, open the package-file reader; wait one frame;
//   step 2: switch the log from the version record, hand over to GameLauncher::CheckUpdate; wait
//           one frame.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace Game {

class GameEntry : public engine::Component {
  ENGINE_COMPONENT("Game.GameEntry")

 public:
  // Fits the given interface object to the screen's safe area, keeping the lower edge at the
  // screen's; places the banners "UIBannerUp" / "UIBannerBotton" found under its root.
  static void FixScreenMatching(engine::GameObject* canvas);
  // Scales the canvas by height (match 1) when width / height is at least 0.57, else by width.
  static void AdjustMatchWidthOrHeight(engine::GameObject* uiCanvas);
  // Enters the game at once, without an update check; the text is ignored.
  void InitGame(const std::string& msg);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Task StartUp();
  bool started_up_ = false;
};

}  // namespace Game
