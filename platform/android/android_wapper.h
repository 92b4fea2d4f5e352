// AndroidWapper: receives the Java side's messages on "UGlobalGameObject" and passes them to the
// scripts as the event "FS_ON_ANDROID_MSG".
#pragma once

#include <string>

#include "platform/native_wapper.h"

namespace Game::Plat::Android {

class AndroidWapper : public NativeWapper<AndroidWapper> {
  ENGINE_COMPONENT("Game.Plat.Android.AndroidWapper")

 public:
  static constexpr const char* kMessageMethod = "OnAndroidMessage";
  static constexpr const char* kEventName = "FS_ON_ANDROID_MSG";
  static constexpr const char* kInitLine = "AndroidWapper InitWapper";

  // Called by the Java side (message delivery to "OnAndroidMessage") with one text.
  void OnAndroidMessage(const std::string& message) { ForwardToScripts(message); }
};

}  // namespace Game::Plat::Android
