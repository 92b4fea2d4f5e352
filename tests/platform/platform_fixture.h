// Device-layer tests' ground: a fresh engine (with its own system and notification services), the
// Linux platform, a recording desktop native side on that engine, build settings naming the activity
// delegate and the chat-group page, and a script dispatcher that records the events scripts receive.
#pragma once

#include <memory>
#include <string>

#include "base/build_settings.h"
#include "engine/lua/env.h"
#include "engine/services/native_bridge.h"
#include "engine/services/notifications.h"
#include "engine/services/system_services.h"
#include "platform/device_util.h"
#include "script/script_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/script_event_log.h"

namespace platformtest {

inline constexpr const char* kDelegate = "com.example.game.ActivityDelegate";
inline constexpr const char* kChatPage = "https://chat.example.com/cgi-bin/qm/qr";

class PlatformTest : public testsupport::EngineTest {
 protected:
  PlatformTest() {
    Game::BuildSettings settings;
    settings.android_activity_delegate = kDelegate;
    settings.chat_group_page = kChatPage;
    Game::BuildSettings::Set(settings);
    engine::NativeSide::SetCurrent(side_);
  }

  // From now on every script event is appended to the Lua list `events` as "name,arg,arg".
  void ListenToScriptEvents() { testsupport::RecordScriptEvents(); }
  // The recorded events joined by "|".
  std::string ScriptEvents() {
    return testsupport::RecordedScriptEvents();
  }

  std::shared_ptr<engine::DesktopNativeSide> side_ = std::make_shared<engine::DesktopNativeSide>();
};

}  // namespace platformtest
