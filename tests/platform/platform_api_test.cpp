// The script surface of the device layer: every listed member is registered under its name, and a
// script reaches the facade, its device object and its callbacks.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/lua/env.h"
#include "engine/lua/registry.h"
#include "platform/platform_bindings.h"
#include "tests/platform/platform_fixture.h"

namespace {

// Binds the device layer's script API to a Lua environment and checks it from both sides. One test
// compares the registered member names with a fixed list. The other runs Lua code against
// DeviceUtil and DeviceInfo, then confirms the effects in the engine's services and the log. The
// registry has to be filled before the environment is bound to it, and it is declared first so
// that it is destroyed after the environment.
class PlatformApiTest : public platformtest::PlatformTest {
 protected:
  PlatformApiTest() {
    Common::Utils::RegisterPlatformApi(registry_);
    env_.Bind(registry_);
  }
  // Reads the first value the chunk returns, so each chunk must return one. That is why the longer
  // script below ends with an empty text.
  std::string Run(const std::string& code) { return env_.DoString(code).at(0).As<std::string>(); }

  engine::lua::Registry registry_;
  engine::lua::LuaEnv env_;
};

// A set ignores the order of registration and folds repeated names into one.
std::set<std::string> Members(const engine::lua::ClassInfo* info) {
  std::set<std::string> names;
  for (const auto& member : info->members) names.insert(member->name);
  return names;
}

// Splits at white space. The member lists are built from adjoining string literals, so each piece
// needs its trailing space or two names would run together.
std::set<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

TEST_F(PlatformApiTest, EveryListedMemberIsRegisteredByItsName) {
  const std::pair<const char*, const char*> classes[] = {
      {"Game.Plat.DeviceInfo",
       "GetDeviceUDID GetDeviceIDFA GetAppVersion GetResVersion GetCountry GetAppBundleIdentifier"},
      {"Game.Plat.DeviceUtil",
       "Init CopyToClipboard PasteFromClipboard GetDeviceUDID GetDeviceIDFA GetDeviceMemorySize OpenURL "
       "GetSoftKeyboardHeight UpdateSoftKeyboard TakePhotoUpload PickPhotoUpload GoogleLogin SwitchGoogleAccount "
       "SignInWithApple RequestReview WechatExist WechatLogin WechatShare RegisterLowMemHandler IsEmulator Track "
       "PlayRewardAd PlayInterAd PlayBannerAd JumpQQGroup AntiAddiction ShowApplicationSetting CheckNotifyEnabled "
       "ClearNotifications RegisterNotification AddNotification OffsetHeight Device"},
  };
  for (const auto& [name, members] : classes) {
    const engine::lua::ClassInfo* info = registry_.Find(name);
    // Members reads through this pointer, so the test must stop if the class is missing.
    ASSERT_NE(info, nullptr) << name;
    // Equal sets mean that an extra member fails as well as a missing one, so a new binding also
    // needs its name in the list.
    EXPECT_EQ(Members(info), Words(members)) << name;
  }
}

TEST_F(PlatformApiTest, ScriptsReachTheFacadeTheDeviceAndTheirCallbacks) {
  engine_->application().identifier = "com.team.game";
  engine_->application().version = "2.3.4";
  engine_->application().region = "CN";
  engine_->application().deviceUniqueIdentifier = "udid-9";
  // OffsetHeight is written and read like a field, and its "0.0" shows that Lua gets a float.
  // Device is also read like a field, and its method is called on the object with a colon.
  EXPECT_EQ(Run(R"(
    local U, I = Game.Plat.DeviceUtil, Game.Plat.DeviceInfo
    U.CopyToClipboard("clip")
    U.OffsetHeight = 30  -- no keyboard: clamped to 0
    return table.concat({I.GetAppBundleIdentifier(), I.GetAppVersion(), I.GetCountry(), I.GetDeviceUDID(),
                         I.GetDeviceIDFA(), U.PasteFromClipboard(), tostring(U.OffsetHeight),
                         tostring(U.Device:IsEmulator())}, " "))"),
            "com.team.game 2.3.4 CN udid-9 udid-9 clip 0.0 false");

  // The variables low and device are globals on purpose: each Run is a chunk of its own, and
  // locals would be gone when the later ones read them.
  Run(R"(
    low = 0
    Game.Plat.DeviceUtil.RegisterLowMemHandler(function() low = low + 1 end)
    Game.Plat.DeviceUtil.RegisterNotification(function(text) end)
    Game.Plat.DeviceUtil.AddNotification("T", "S", 5, "C", "snd", 1, "cat", "th")
    Game.Plat.DeviceUtil.OpenURL("https://example.com/help")
    device = Game.Plat.DeviceUtil.Device
    return "")");
  engine::SystemServices::Instance().RaiseLowMemory();
  EXPECT_EQ(Run("return tostring(low)"), "1");
  EXPECT_TRUE(log_->Contains("\n AddLocalNotification:\n title :  T"));
  EXPECT_EQ(engine::SystemServices::Instance().openedUrls().back(), "https://example.com/help");

  // Naming the platform already in use still replaces the device, unlike an unknown name.
  Game::Plat::DeviceUtil::UsePlatform("linux");  // the old device is gone: the script's reference reads empty
  EXPECT_EQ(Run("return tostring(engine.isnull(device))"), "true");
}

}  // namespace
