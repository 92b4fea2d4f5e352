// The base device through DeviceUtil: fixed defaults, ad events, the chat-group address, the
// notification log entry, the low-memory handler and the keyboard height and offset.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "tests/platform/platform_fixture.h"

using Game::Plat::DeviceUtil;

namespace {

// Checks the behaviour the base device gives on the Linux platform, always through DeviceUtil.
// Tests set the engine's system values as input, then read answers, opened addresses, log entries
// and script events as output. The keyboard height passes through two steps: the device scales the
// keyboard area to display pixels, then DeviceUtil scales that to interface units by the height of
// the root element that Init found. That result is also the upper limit of the stored offset, so
// the root must exist before Init runs.
class DeviceBaseTest : public platformtest::PlatformTest {
 protected:
  engine::SystemServices& system() { return engine::SystemServices::Instance(); }

  // "UICanvas" → "Safe" → "NotchFit" (600 × 1600 interface units).
  void MakeInterfaceRoot() {
    engine::GameObject* canvas = engine::GameObject::Create("UICanvas", true);
    engine::GameObject* safe = engine::GameObject::Create("Safe", true);
    safe->transform()->SetParent(canvas->transform(), false);
    engine::GameObject* notch = engine::GameObject::Create("NotchFit", true);
    notch->transform()->SetParent(safe->transform(), false);
    // The static_cast is unchecked and relies on the objects being created with a RectTransform.
    // The height of 1600 is what Init later takes as UIHeight.
    static_cast<engine::RectTransform*>(notch->transform())->SetSizeDelta({600, 1600});
  }
};

TEST_F(DeviceBaseTest, DefaultsOfTheBaseDevice) {
  // The identifier and the memory size are set to marked values, so the rows below show that the
  // answers are read from the engine.
  engine_->application().deviceUniqueIdentifier = "udid-7";
  system().systemMemorySize = 3072;
  struct Case {
    const char* operation;
    std::function<std::string()> run;
    std::string expected;
  };
  // Both device identifiers give the same engine value here. The clipboard row writes and reads in
  // one lambda, so it does not depend on the other rows.
  const Case cases[] = {
      {"WechatExist", [] { return std::to_string(DeviceUtil::WechatExist()); }, "1"},
      {"IsEmulator", [] { return std::to_string(DeviceUtil::IsEmulator()); }, "0"},
      {"CheckNotifyEnabled", [] { return std::to_string(DeviceUtil::CheckNotifyEnabled()); }, "1"},
      {"CheckGooglePlayServicesAvailable",
       [] { return std::to_string(DeviceUtil::Device()->CheckGooglePlayServicesAvailable(true)); }, "0"},
      {"GetDeviceUDID", [] { return DeviceUtil::GetDeviceUDID(); }, "udid-7"},
      {"GetDeviceIDFA", [] { return DeviceUtil::GetDeviceIDFA(); }, "udid-7"},
      {"GetDeviceMemorySize", [] { return std::to_string(DeviceUtil::GetDeviceMemorySize()); }, "3072"},
      {"PasteFromClipboard", [] { DeviceUtil::CopyToClipboard("copied text"); return DeviceUtil::PasteFromClipboard(); },
       "copied text"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.operation;
  EXPECT_EQ(DeviceUtil::Platform(), "linux");
}

TEST_F(DeviceBaseTest, AdsSendTheirEndEventToScriptsBeforeTheCallReturns) {
  // Recording starts here, so it has to come before the first ad.
  ListenToScriptEvents();
  // The number after the event name tells the three ads apart, and only the reward ad sends a
  // further argument.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {&DeviceUtil::PlayRewardAd, "EVENT_AD_END,1,40000"},
      {&DeviceUtil::PlayInterAd, "EVENT_AD_END,2"},
      {&DeviceUtil::PlayBannerAd, "EVENT_AD_END,3"},
  };
  std::string expected;
  for (const auto& [play, event] : cases) {
    play();
    // The record is never cleared, so the expected text grows: after the second ad it is
    // "EVENT_AD_END,1,40000|EVENT_AD_END,2". No frame is stepped between the call and the check,
    // which proves that the event arrives before the call returns.
    expected += (expected.empty() ? "" : "|") + event;
    EXPECT_EQ(ScriptEvents(), expected);
  }
}

// The device layer holds no script manager of its own: once the manager went, an event finds no one
// and is dropped, with no new manager made to hear it.
TEST_F(DeviceBaseTest, AnAdEndAfterTheScriptManagerWentIsDroppedWithoutANewManager) {
  using Common::Utils::ScriptManager;
  ListenToScriptEvents();
  engine::Destroy(ScriptManager::Instance());
  // A frame has to pass so that the destroyed manager is gone before the ad ends.
  Step();
  DeviceUtil::PlayRewardAd();
  // The lookup goes to the global object and not through Instance(), so the check itself does not
  // ask for a manager.
  EXPECT_EQ(ScriptManager::GlobalGameObject()->GetComponent<ScriptManager>(), nullptr);
}

TEST_F(DeviceBaseTest, JumpQQGroupOpensTheJoinPageWithThePercentEncodedKey) {
  // Letters, digits and - . _ ~ stay as they are, and every other byte becomes % and two
  // upper-case hex digits. A space gives %20, not +, and the percent sign itself gives %25. A
  // character of three bytes is encoded byte by byte, and an empty key still leaves "k=" in the
  // address.
  const std::pair<std::string, std::string> cases[] = {
      {"123456", "123456"},
      {"", ""},
      {"Az09-._~", "Az09-._~"},
      {"a b&c=d#e", "a%20b%26c%3Dd%23e"},
      {"100%+/?", "100%25%2B%2F%3F"},
      {"\xE7\xBE\xA4", "%E7%BE%A4"},  // one UTF-8 character
  };
  for (const auto& [key, encoded] : cases) {
    DeviceUtil::JumpQQGroup(key);
    // Calling back() on an empty list is undefined, so the test stops here if nothing was opened.
    // Addresses pile up over the rows, and back() reads the newest.
    ASSERT_FALSE(system().openedUrls().empty());
    EXPECT_EQ(system().openedUrls().back(), std::string(platformtest::kChatPage) + "?k=" + encoded + "&jump_from=webapi")
        << key;
  }
  EXPECT_TRUE(log_->Contains(std::string("OpenURL->") + platformtest::kChatPage + "?k=123456&jump_from=webapi"));
}

TEST_F(DeviceBaseTest, JumpQQGroupWithoutAConfiguredPageOpensNothing) {
  // Replaces the fixture's settings with empty ones, which leaves the page address empty.
  Game::BuildSettings::Set({});
  DeviceUtil::JumpQQGroup("123");
  EXPECT_TRUE(system().openedUrls().empty());
  EXPECT_TRUE(log_->Contains("JumpQQGroup: the build settings name no chat_group_page; nothing is opened"));
}

TEST_F(DeviceBaseTest, AddNotificationIsOneLogEntryWithTheExactLabels) {
  DeviceUtil::AddNotification("Title", "Sub", 30, "Body", "ding", 2, "cat", "th");
  // The whole notification is one message with line breaks inside it. The spacing differs between
  // labels ("title :" but "subTitle:"), so the text is compared character for character.
  EXPECT_EQ(log_->Messages(engine::LogKind::Log).back(),
            "\n AddLocalNotification:\n title :  Title\n subTitle:  Sub\n time:  30\n content:  Body"
            "\n sound:  ding\n badge:  2\n category:  cat\n thread:  th");
  // The delay of 30 is positive, yet the base device only logs and schedules nothing.
  EXPECT_TRUE(engine::NotificationService::Instance().Scheduled().empty());
}

TEST_F(DeviceBaseTest, LowMemoryHandlerKeepsTheFirstUntilRemoved) {
  std::string called;
  // Each handler adds its own letter to called, so the final text shows which handlers ran and in
  // what order. Only the pointer to the name is kept, which is enough for string literals.
  auto handler = [&called](const char* name) { return [&called, name] { called += name; }; };
  DeviceUtil::RegisterLowMemHandler(handler("a"));
  // A handler is already subscribed, so this one is ignored: the signal below adds "a" alone.
  DeviceUtil::RegisterLowMemHandler(handler("b"));
  system().RaiseLowMemory();
  EXPECT_EQ(called, "a");

  // Null removes the handler. The signal that follows must add nothing, or the text checked later
  // would be "aab" and not "ab".
  DeviceUtil::RegisterLowMemHandler(nullptr);
  system().RaiseLowMemory();
  DeviceUtil::RegisterLowMemHandler(nullptr);  // none subscribed: nothing
  DeviceUtil::RegisterLowMemHandler(handler("b"));
  system().RaiseLowMemory();
  EXPECT_EQ(called, "ab");

  DeviceUtil::UsePlatform("linux");  // a replaced device's handler is unsubscribed with it
  system().RaiseLowMemory();
  EXPECT_EQ(called, "ab");
}

TEST_F(DeviceBaseTest, BaseKeyboardHeightScalesTheKeyboardAreaToTheDisplayInIntegers) {
  struct Case {
    float keyboard;
    int display;  // 0: the screen's height
    int screen;
    float expected;
  };
  // The keyboard height loses its fraction first, so 300.7 counts as 300 and gives 375. In the
  // second row 999 × 1001 = 999999, and the division by 1000 drops the rest. A display height of 0
  // falls back to the screen's height, and a screen height of 0 gives 0 instead of a division by
  // zero.
  const Case cases[] = {
      {300.7f, 2400, 1920, 375},  // 300 × 2400 / 1920
      {999, 1001, 1000, 999},     // 999999 / 1000, toward zero
      {301, 0, 1920, 301},
      {100, 1000, 0, 0},
      {0, 2400, 1920, 0},
  };
  for (const Case& c : cases) {
    system().keyboardArea = {0, 0, 1080, c.keyboard};
    system().displayHeight = c.display;
    engine_->screen().height = c.screen;
    EXPECT_EQ(DeviceUtil::Device()->GetSoftKeyboardHeight(), c.expected) << c.keyboard << " " << c.screen;
  }
}

TEST_F(DeviceBaseTest, InitTakesTheInterfaceRootSoKeyboardHeightAndOffsetAreInInterfaceUnits) {
  MakeInterfaceRoot();
  // Init looks the root up by name, so the objects have to be in place already.
  DeviceUtil::Init();
  ASSERT_TRUE(DeviceUtil::UIRoot);
  EXPECT_EQ(DeviceUtil::UIRoot->gameObject()->name(), "NotchFit");
  EXPECT_EQ(DeviceUtil::UIHeight, 1600);

  engine_->screen().height = 1920;
  system().displayHeight = 2400;
  // The area is in screen pixels: 480 × 2400 / 1920 gives the 600.
  system().keyboardArea = {0, 0, 1080, 480};  // 600 display pixels
  EXPECT_EQ(DeviceUtil::GetSoftKeyboardHeight(), 400);  // 1600 × 600 / 2400

  // The offset is held between 0 and the keyboard height of 400, so -5 becomes 0 and 900 becomes
  // 400. NaN compares false with every number and would slip through a plain clamp, yet it must be
  // stored as 0.
  const std::pair<float, float> offsets[] = {{-5, 0}, {250, 250}, {900, 400}, {400, 400}, {NAN, 0}};
  for (const auto& [value, stored] : offsets) {
    DeviceUtil::SetOffsetHeight(value);
    EXPECT_EQ(DeviceUtil::OffsetHeight(), stored) << value;
  }
  // The limit follows the keyboard at the time of the call: with no area it is 0, so 50 is stored
  // as 0.
  system().keyboardArea = {};  // no keyboard shown
  DeviceUtil::SetOffsetHeight(50);
  EXPECT_EQ(DeviceUtil::OffsetHeight(), 0);
}

TEST_F(DeviceBaseTest, InitWithoutTheInterfaceRootLeavesTheKeyboardAtZero) {
  // A keyboard is shown here, so the height of 0 can only come from the missing root.
  system().keyboardArea = {0, 0, 1080, 480};
  DeviceUtil::Init();
  EXPECT_FALSE(DeviceUtil::UIRoot);
  EXPECT_EQ(DeviceUtil::GetSoftKeyboardHeight(), 0);
  EXPECT_TRUE(log_->Contains("DeviceUtil: no interface element NotchFit below UICanvas; the keyboard height reads 0"));
}

TEST_F(DeviceBaseTest, UnknownPlatformNameChangesNothing) {
  DeviceUtil::Device();
  auto* device = DeviceUtil::Device();
  // Names are matched with their case: "android" is a platform and "Android" is not. The refusal
  // returns false and keeps both the current device and the platform name.
  EXPECT_FALSE(DeviceUtil::UsePlatform("Android"));
  EXPECT_EQ(DeviceUtil::Device(), device);
  EXPECT_EQ(DeviceUtil::Platform(), "linux");
}

}  // namespace
