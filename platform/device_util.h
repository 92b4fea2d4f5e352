// DeviceUtil: the one static facade for everything that depends on the device and its native side.
// Each operation forwards to the device object (Device) unless its comment says otherwise.
//
// Which device Device creates follows the engine's platform (UsePlatform): "linux" (the default)
// and "ios" make a DeviceBase, "android" an AndroidDevice over engine::NativeSide::Current() on the
// build's activity-delegate class (BuildSettings::android_activity_delegate). Creating the
// Android device also adds AndroidWapper to the global object, the iOS one IOSWapper, so the
// native side's messages can be delivered from then on.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "platform/device_base.h"

namespace Game::Plat {

class DeviceUtil {
 public:
  // Height of the interface root "NotchFit" in interface units, taken by Init.
  static float UIHeight;
  // The interface element "NotchFit" found by Init.
  static engine::Ref<engine::RectTransform> UIRoot;
  // A vertical offset in interface units, never above the keyboard height; 0 at start.
  static float m_OffsetHeight;
  // The device object, created on first use of Device; it and the interface values above end with
  // the engine it was made under.
  static std::unique_ptr<DeviceBase> m_Device;

  // Selects the current engine's platform ("linux", "android" or "ios"; it ends with the engine)
  // and forgets the device, the interface root and height and the offset, so the next use of
  // Device creates the selected platform's device. An unknown name changes nothing: returns false
  // and writes a warning line. Throws std::logic_error with no engine.
  static bool UsePlatform(const std::string& platform);
  // The current engine's platform; "linux" until UsePlatform (and with no engine running).
  static const std::string& Platform();

  // The device object, created on first use (native failures while creating it pass on).
  static DeviceBase* Device();

  // Device()->Init(), then finds "NotchFit" anywhere below the scene object "UICanvas" and takes
  // its rectangle's height as UIHeight. Without either object UIRoot stays empty, UIHeight 0, and a
  // warning line is written.
  static void Init();

  static float OffsetHeight() { return m_OffsetHeight; }
  // Stores the value clamped to 0 .. GetSoftKeyboardHeight() (a value that is not a number stores 0).
  static void SetOffsetHeight(float value);

  static void CopyToClipboard(const std::string& text);
  static std::string PasteFromClipboard();
  static std::string GetDeviceUDID();
  static std::string GetDeviceIDFA();
  static int GetDeviceMemorySize();
  // Opens the address with the system's browser or handler (engine::SystemServices), not through
  // the device.
  static void OpenURL(const std::string& url);
  // UIHeight × the device's keyboard height ÷ the display's native height: the keyboard height in
  // interface units; 0 when the display height is 0.
  static float GetSoftKeyboardHeight();
  // Nothing.
  static void UpdateSoftKeyboard();
  static void TakePhotoUpload();
  static void PickPhotoUpload();
  static void GoogleLogin(int code);
  static void SwitchGoogleAccount(int code);
  static void SignInWithApple();
  static void RequestReview();
  static bool WechatExist();
  static void WechatLogin();
  static void WechatShare(const std::string& SharType, const std::string& url, const std::string& title,
                          const std::string& description);
  static void RegisterLowMemHandler(DeviceBase::Callback cb);
  static bool IsEmulator();
  static void Track(const std::string& eventName, const std::string& properties);
  static void PlayRewardAd();
  static void PlayInterAd();
  static void PlayBannerAd();
  static void JumpQQGroup(const std::string& qqGroup);
  // Device()->AntiAddiction with no name and no identity number.
  static void AntiAddiction();
  static void ShowApplicationSetting();
  static bool CheckNotifyEnabled();
  static void ClearNotifications();
  static void RegisterNotification(DeviceBase::TextCallback cb);
  static void AddNotification(const std::string& title, const std::string& subTitle, int time,
                              const std::string& content, const std::string& sound, int badge,
                              const std::string& category, const std::string& thread);
};

}  // namespace Game::Plat
