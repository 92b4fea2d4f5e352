// IOSWapper: receives the iOS native side's messages on "UGlobalGameObject" and passes them to the
// scripts as the event "FS_ON_IOS_MSG".
#pragma once

#include <string>

#include "platform/native_wapper.h"

namespace Game::Plat::IOS {

class IOSWapper : public NativeWapper<IOSWapper> {
  ENGINE_COMPONENT("Game.Plat.IOS.IOSWapper")

 public:
  static constexpr const char* kMessageMethod = "OnIOSMessage";
  static constexpr const char* kEventName = "FS_ON_IOS_MSG";
  static constexpr const char* kInitLine = "IOSWapper InitWapper";

  // Called by the native side (message delivery to "OnIOSMessage") with one text.
  void OnIOSMessage(const std::string& message) { ForwardToScripts(message); }
};

}  // namespace Game::Plat::IOS
