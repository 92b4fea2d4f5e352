// The Android device over the recording desktop native side: the delegate's construction, each
// operation's Java call and answer, bridge errors, and local notifications.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/core/game_object.h"
#include "platform/android/android_device.h"
#include "platform/android/android_wapper.h"
#include "tests/platform/platform_fixture.h"

using Game::Plat::DeviceUtil;

namespace {

using namespace std::chrono_literals;

// Selects the "android" platform and drives it through DeviceUtil while a recording native side
// takes the place of Java. The constructor loads prepared Java answers first. Each test then
// triggers an operation and compares the recorded calls, written out as text, with the exact
// expected list. Making the device records two calls of its own, so tests either clear the record
// or count those two. Log entries and the notification service show the paths that do not go
// through Java.
class AndroidDeviceTest : public platformtest::PlatformTest {
 protected:
  AndroidDeviceTest() {
    std::string error;
    // The answers are keyed by class name, then by method name. Methods left out, such as Track,
    // have no prepared answer. EXPECT is used because the ASSERT macros return from the function,
    // which a constructor does not allow.
    EXPECT_TRUE(side_->LoadAnswers(R"({"com.example.game.ActivityDelegate": {
        "getSysUdid": "java-udid", "IsEmulator": true, "WechatExist": false,
        "CheckNotifyEnabled": false, "getSoftKeyboardHeight": 1500}})",
                                   &error))
        << error;
    DeviceUtil::UsePlatform("android");
  }
  // Turns the record into plain strings, so one comparison checks the class, method, arguments,
  // number and order of calls. Text arguments appear in quotes.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& call : side_->calls()) out.push_back(call.ToString());
    return out;
  }
};

TEST_F(AndroidDeviceTest, CreatingTheDeviceMakesTheDelegateCallsInitAndStartsTheWapper) {
  // The cast tells the Android device from the default one, which would also be a non-null device.
  auto* device = dynamic_cast<Game::Plat::Android::AndroidDevice*>(DeviceUtil::Device());
  ASSERT_NE(device, nullptr);
  // The init call is recorded on object 1, the same number that m_ajc holds below.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"new com.example.game.ActivityDelegate()",
                                               "com.example.game.ActivityDelegate#1.init()"}));
  EXPECT_EQ(device->m_ajc, 1);
  engine::GameObject* global = engine::GameObject::Find("UGlobalGameObject");
  ASSERT_NE(global, nullptr);
  EXPECT_NE(global->GetComponent<Game::Plat::Android::AndroidWapper>(), nullptr);
  EXPECT_TRUE(log_->Contains("AndroidWapper InitWapper"));

  // Init runs after the device exists, so the unchanged pointer and the count of 2 show that it
  // neither remakes the device nor calls Java.
  DeviceUtil::Init();
  EXPECT_EQ(DeviceUtil::Device(), device);
  EXPECT_EQ(side_->calls().size(), 2u) << "the device is made once; Init calls nothing on Android";
}

TEST_F(AndroidDeviceTest, OperationsCallTheDelegatesStaticMethodsAndReadTheirAnswers) {
  ListenToScriptEvents();
  // The device is made here so that its two construction calls come before the first ClearCalls
  // and cannot count against the first row.
  DeviceUtil::Device();
  // The keyboard row needs this height. Its float result is compared as std::to_string prints it,
  // with six decimals.
  engine_->screen().height = 1920;
  // Results are compared as text so that one table can hold text, bool and float operations. A
  // bool prints as "1" or "0".
  struct Case {
    std::function<std::string()> run;
    std::string result;
    std::string call;  // empty: the base behaviour, no Java call
  };
  const std::string d = "com.example.game.ActivityDelegate.";
  // Adapts an operation without a result to the table by returning an empty text. It copies f into
  // the lambda, because the parameter is gone once none returns.
  auto none = [](std::function<void()> f) { return [f] { f(); return std::string(); }; };
  // The prepared bool answers are the opposite of the base device's defaults (emulator 1 instead
  // of 0, chat app 0 instead of 1), so a row passes only if the Java answer is really used.
  const Case cases[] = {
      {[] { return DeviceUtil::GetDeviceUDID(); }, "java-udid", d + "getSysUdid()"},
      {[] { return DeviceUtil::GetDeviceIDFA(); }, "java-udid", d + "getSysUdid()"},
      {[] { return std::to_string(DeviceUtil::IsEmulator()); }, "1", d + "IsEmulator()"},
      {[] { return std::to_string(DeviceUtil::WechatExist()); }, "0", d + "WechatExist()"},
      {[] { return std::to_string(DeviceUtil::CheckNotifyEnabled()); }, "0", d + "CheckNotifyEnabled()"},
      {[] { return std::to_string(DeviceUtil::Device()->GetSoftKeyboardHeight()); }, "420.000000",
       d + "getSoftKeyboardHeight()"},  // display 1920 − 1500
      {none([] { DeviceUtil::Track("level_up", "{\"lv\":3}"); }), "", d + "Track(\"level_up\", \"{\\\"lv\\\":3}\")"},
      {none([] { DeviceUtil::WechatShare("1", "https://u", "T", "D"); }), "",
       d + "WechatShare(\"1\", \"https://u\", \"T\", \"D\")"},
      {none([] { DeviceUtil::AntiAddiction(); }), "", d + "AntiAddiction(none, none)"},
      {none([] { DeviceUtil::JumpQQGroup("a b"); }), "", d + "JumpQQGroup(\"a b\")"},
      {none([] { DeviceUtil::PlayRewardAd(); }), "", d + "PlayRewardAd()"},
      {none([] { DeviceUtil::PlayInterAd(); }), "", d + "PlayInterAd()"},
      {none([] { DeviceUtil::PlayBannerAd(); }), "", d + "PlayBannerAd()"},
      {none([] { DeviceUtil::WechatLogin(); }), "", d + "WechatLogin()"},
      {none([] { DeviceUtil::ShowApplicationSetting(); }), "", d + "ShowApplicationSetting()"},
      {[] { DeviceUtil::CopyToClipboard("c"); return DeviceUtil::PasteFromClipboard(); }, "c", ""},
      {none([] { DeviceUtil::GoogleLogin(3); }), "", ""},
  };
  for (const Case& c : cases) {
    // Without this each row would also see the calls of the rows before it.
    side_->ClearCalls();
    EXPECT_EQ(c.run(), c.result) << c.call;
    // An empty call text must become an empty list. A list holding one empty string would never
    // match a row that makes no Java call.
    EXPECT_EQ(Calls(), c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
  }
  EXPECT_EQ(ScriptEvents(), "") << "on Android the ad results come from the Java side's messages";
  // JumpQQGroup handed its key to Java as it stood, "a b", and opened no page itself.
  EXPECT_TRUE(engine::SystemServices::Instance().openedUrls().empty());
}

TEST_F(AndroidDeviceTest, BridgeErrorsAreLoggedAndTheClientGoesOn) {
  // This side has no answers loaded, so getSysUdid answers none.
  auto bare = std::make_shared<engine::DesktopNativeSide>();
  engine::NativeSide::SetCurrent(bare);
  // Selecting the platform again makes the next device start on the new native side.
  DeviceUtil::UsePlatform("android");
  EXPECT_EQ(DeviceUtil::GetDeviceUDID(), "") << "an unanswered text method gives the empty text";
  EXPECT_TRUE(log_->Contains(
      "AndroidDevice.getSysUdid failed: native call com.example.game.ActivityDelegate.getSysUdid answered none, not a text"));

  Game::BuildSettings::Set({});  // no delegate class configured
  DeviceUtil::UsePlatform("android");
  // With no class name the delegate cannot be created. The cast gives null because the device that
  // serves instead is of another type.
  EXPECT_EQ(dynamic_cast<Game::Plat::Android::AndroidDevice*>(DeviceUtil::Device()), nullptr) << "the default device serves";
  EXPECT_TRUE(log_->Contains("DeviceUtil: the Android device did not start (native NewObject: no class name given)"));
}

TEST_F(AndroidDeviceTest, NotificationsNeedTheChannelAndAPositiveDelay) {
  auto& service = engine::NotificationService::Instance();
  auto now = engine::NotificationClock::time_point(1'700'000'000s);
  // The lambda holds now by reference, so adding to now further down moves the service's clock.
  service.SetClock([&now] { return now; });

  // The delay of 60 is valid, which leaves the unregistered channel as the only reason nothing is
  // scheduled.
  DeviceUtil::AddNotification("Early", "s", 60, "c", "snd", 1, "cat", "th");
  EXPECT_TRUE(service.Scheduled().empty()) << "AddNotification does not register the channel";

  // A null callback is accepted and the channel is still registered.
  DeviceUtil::RegisterNotification(nullptr);
  const engine::NotificationChannel* channel = service.FindChannel("d_channel");
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->name, "d_channel");
  EXPECT_EQ(channel->description, "new notifications");
  EXPECT_EQ(channel->importance, engine::NotificationImportance::High);

  // The channel exists by now, so these two are dropped for their delays of 0 and -5 alone.
  DeviceUtil::AddNotification("Zero", "s", 0, "c", "snd", 1, "cat", "th");
  DeviceUtil::AddNotification("Past", "s", -5, "c", "snd", 1, "cat", "th");
  EXPECT_TRUE(service.Scheduled().empty());

  DeviceUtil::AddNotification("Energy", "sub", 60, "Your energy is full", "snd", 1, "cat", "th");
  auto scheduled = service.Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].channelId, "d_channel");
  EXPECT_EQ(scheduled[0].notification.title, "Energy");
  EXPECT_EQ(scheduled[0].notification.text, "Your energy is full");
  EXPECT_EQ(scheduled[0].notification.smallIcon, "");
  // The delay counts in seconds from the service's clock: 1'700'000'000 + 60 = 1'700'000'060.
  EXPECT_EQ(scheduled[0].notification.fireTime, now + 60s);

  // At 61 s "Energy", due at 60 s, counts as shown, while "Later" is due at 61 + 30 = 91 s and
  // stays scheduled. Clearing must then empty both lists.
  now += 61s;
  DeviceUtil::AddNotification("Later", "sub", 30, "c", "snd", 1, "cat", "th");
  EXPECT_EQ(service.Shown().size(), 1u);
  EXPECT_EQ(service.Scheduled().size(), 1u);
  DeviceUtil::ClearNotifications();
  EXPECT_TRUE(service.Shown().empty());
  EXPECT_TRUE(service.Scheduled().empty());
  // The two calls are the delegate's construction and its init.
  EXPECT_TRUE(side_->calls().size() == 2u) << "notifications never reach the Java side";
}

}  // namespace
