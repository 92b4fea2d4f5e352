// GameScheduler: start-up of the device layer and SDKs, the resource manager's per-frame starts,
// and the resets at quit.
#include "boot/game_scheduler.h"

#include "base/game_define.h"
#include "boot/localization_manager.h"
#include "boot/sdk_manager.h"
#include "platform/device_util.h"
#include "resources/res_manager.h"

namespace Game {

void GameScheduler::Init() {
  Plat::DeviceUtil::Init();
  SDK::SDKManager::Instance()->InitAll();
  Initialize = true;
}

void GameScheduler::Reset() {
  Common::Utils::ResManager::Instance()->Reset();
  LocalizationManager::Instance()->SwitchLanguage(GameDefine::FullLanguage(), nullptr);
}

void GameScheduler::Update() {
  if (!Initialize) return;
  Plat::DeviceUtil::UpdateSoftKeyboard();
  Common::Utils::ResManager::Instance()->OnUpdate();
}

void GameScheduler::OnApplicationPause(bool paused) { SDK::SDKManager::Instance()->OnApplicationPause(paused); }

void GameScheduler::OnApplicationQuit() {
  Reset();
  UGlobalSingleton::OnApplicationQuit();
}

void GameScheduler::OnDestroy() { Reset(); }

}  // namespace Game
