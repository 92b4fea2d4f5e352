// AndroidDevice: the device over the Android application's Java side, reached through the engine's
// native bridge (engine/services/native_bridge.h) on the build's activity-delegate class.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/services/native_bridge.h"
#include "platform/device_base.h"

namespace Game::Plat::Android {

// The notification channel that RegisterNotification registers and AddNotification sends on.
inline constexpr const char* kNotificationChannel = "d_channel";

class AndroidDevice : public DeviceBase {
 public:
  // Makes one object of `className` (constructor without arguments), calls its instance method
  // "init", then gets AndroidWapper::Instance() and calls its InitWapper. A failure to make or
  // initialise the object (NativeCallError) passes on to the caller; a later call that fails is
  // logged and gives its type's empty value ("", false, 0).
  AndroidDevice(std::shared_ptr<engine::NativeSide> side, std::string className);

  // The activity-delegate object.
  engine::NativeObjectId m_ajc = 0;

  // Every other call is a static method of the class, by name:
  void Init() override;                       // nothing
  std::string GetDeviceUDID() override;       // getSysUdid() -> text
  std::string GetDeviceIDFA() override;       // getSysUdid() -> text
  float GetSoftKeyboardHeight() override;     // display height − getSoftKeyboardHeight() -> integer
  bool IsEmulator() override;                 // IsEmulator() -> boolean
  void Track(const std::string& eventName, const std::string& properties) override;  // Track(text, text)
  void PlayRewardAd() override;               // PlayRewardAd()
  void PlayInterAd() override;                // PlayInterAd()
  void PlayBannerAd() override;               // PlayBannerAd()
  void JumpQQGroup(const std::string& key) override;  // JumpQQGroup(key as given)
  void WechatLogin() override;                // WechatLogin()
  void WechatShare(const std::string& SharType, const std::string& url, const std::string& title,
                   const std::string& description) override;  // WechatShare(the four texts in order)
  void AntiAddiction(const std::optional<std::string>& name,
                     const std::optional<std::string>& idNum) override;  // AntiAddiction(text or none ×2)
  bool WechatExist() override;                // WechatExist() -> boolean
  void ShowApplicationSetting() override;     // ShowApplicationSetting()
  bool CheckNotifyEnabled() override;         // CheckNotifyEnabled() -> boolean

  // Local notifications (engine/services/notifications.h), not the Java side:
  // cancels every scheduled and shown notification;
  void ClearNotifications() override;
  // registers the channel "d_channel" (name "d_channel", "new notifications", importance high);
  // cb is not used;
  void RegisterNotification(TextCallback cb) override;
  // with time > 0, schedules title / content for now + time seconds on "d_channel", without a small
  // icon; the other arguments are not used on Android. time <= 0 schedules nothing.
  void AddNotification(const std::string& title, const std::string& subTitle, int time, const std::string& content,
                       const std::string& sound, int badge, const std::string& category,
                       const std::string& thread) override;

 private:
  template <typename R = void>
  R CallStatic(const std::string& method, const engine::NativeArgs& args = {});

  std::shared_ptr<engine::NativeSide> side_;
  std::string class_name_;
};

}  // namespace Game::Plat::Android
