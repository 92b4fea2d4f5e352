// GameScheduler: drives the per-frame work of the plain services once the keyed content system is up.
#pragma once

#include "base/u_global_singleton.h"

namespace Game {

// Created by the launcher's first GameScheduler::Instance()->Reset(), after the keyed content
// system is initialised; lives on the global object for the rest of the run.
class GameScheduler : public Common::Template::UGlobalSingleton<GameScheduler> {
  ENGINE_COMPONENT("Game.GameScheduler")

 public:
  // False until Init has run.
  bool Initialize = false;

  // On creation: the device layer (Plat::DeviceUtil::Init), then the SDKs (SDKManager::InitAll, which
  // starts the crash-report service), then Initialize = true.
  void Init() override;
  // Empties the resource manager's wait pool (ResManager::Reset), then reapplies the device
  // language to the localized text table (SwitchLanguage(FullLanguage(), no callback)).
  void Reset();

 protected:
  // While Initialize: the device layer's soft-keyboard hook, then ResManager::OnUpdate (at most
  // ResManager::kMaxStartsPerUpdate queued loads start).
  void Update() override;
  // Touches SDKManager, whose pause hook does nothing.
  void OnApplicationPause(bool paused) override;
  // Reset() at application quit, and again when the component is destroyed.
  void OnApplicationQuit() override;
  void OnDestroy() override;
};

}  // namespace Game
