// SDKManager: forwards to Crashlog and to the device layer.
#include "boot/sdk_manager.h"

#include "boot/crashlog.h"
#include "boot/device_seam.h"

namespace Game::SDK {

void SDKManager::InitAll() { Crashlog::Init(); }
void SDKManager::Login(int) {}
void SDKManager::LogOut(int) {}
void SDKManager::Share(int, const std::string&, const std::string&, const std::string&, const std::string&) {}
void SDKManager::TrackEvent(int, const std::string&) {}
void SDKManager::OnApplicationPause(bool) {}

void SDKManager::PlayAd(int type) {
  switch (type) {
    case 1: DeviceSeam::PlayRewardAd(); break;
    case 2: DeviceSeam::PlayInterAd(); break;
    case 3: DeviceSeam::PlayBannerAd(); break;
    default: break;
  }
}

void SDKManager::Track(const std::string& eventName, const std::string& properties) {
  DeviceSeam::Track(eventName, properties);
}

void SDKManager::ReportException(const std::string& id, const std::string& time, const std::string& content) {
  Crashlog::ReportException(id, time, content);
}

void SDKManager::JumpQQGroup(const std::string& key) { DeviceSeam::JumpQQGroup(key); }

}  // namespace Game::SDK
