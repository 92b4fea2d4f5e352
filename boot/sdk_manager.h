// SDKManager: the facade through which scripts reach crash reports, advertising and tracking; and
// SDK, the kinds of outside SDKs.
#pragma once

#include <string>

#include "base/singleton.h"

namespace Game::SDK {

// Outside SDK kinds. Nothing in the host reads them.
enum class SDK { Invalid = 0, Facebook = 1, FireBase = 2, Adjust = 13 };

// A singleton with no state. The log-in, share and event hooks are kept for scripts and do nothing.
class SDKManager : public Common::Template::Singleton<SDKManager> {
 public:
  static constexpr const char* kTypeName = "Game.SDK.SDKManager";

  // The singleton hook; does nothing (no "init" line).
  void Init() override {}
  // Starts every SDK: Crashlog::Init().
  void InitAll();
  void Login(int loginType);
  void OnApplicationPause(bool pauseStatus);
  // 1 a rewarded ad, 2 an interstitial, 3 a banner (DeviceUtil); any other type does nothing.
  void PlayAd(int type);
  void Track(const std::string& eventName, const std::string& properties);
  // Crashlog::ReportException(id, time, content).
  void ReportException(const std::string& id, const std::string& time, const std::string& content);
  void JumpQQGroup(const std::string& key);
};

}  // namespace Game::SDK
