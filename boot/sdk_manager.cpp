// SDKManager: forwards to Crashlog and to the device layer.
#include "boot/sdk_manager.h"

#include "boot/crashlog.h"
#include "platform/device_util.h"

namespace Game::SDK {

// Passes crash reports to Crashlog and ads, tracking and group jumps to the device layer with
// their arguments unchanged, keeping nothing in between, while the log-in and pause hooks have
// empty bodies.
void SDKManager::InitAll() { Crashlog::Init(); }
void SDKManager::Login(int) {}
void SDKManager::OnApplicationPause(bool) {}

void SDKManager::PlayAd(int type) {
  // The method returns nothing, so a script that passes 4 gets no sign that no ad was played.
  switch (type) {
    case 1: Plat::DeviceUtil::PlayRewardAd(); break;
    case 2: Plat::DeviceUtil::PlayInterAd(); break;
    case 3: Plat::DeviceUtil::PlayBannerAd(); break;
    default: break;
  }
}

void SDKManager::Track(const std::string& eventName, const std::string& properties) {
  Plat::DeviceUtil::Track(eventName, properties);
}

void SDKManager::ReportException(const std::string& id, const std::string& time, const std::string& content) {
  Crashlog::ReportException(id, time, content);
}

void SDKManager::JumpQQGroup(const std::string& key) { Plat::DeviceUtil::JumpQQGroup(key); }

}  // namespace Game::SDK
