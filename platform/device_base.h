// DeviceBase: the device object's default behaviour for every operation, serving where no native side
// does (desktop runs) and as the base that a platform's device overrides.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/object.h"

namespace Game::Plat {

// An engine object, so a script holding the device reads it as empty once DeviceUtil replaced it.
class DeviceBase : public engine::Object {
 public:
  using Callback = std::function<void()>;
  using TextCallback = std::function<void(const std::string&)>;

  DeviceBase() = default;
  // Unsubscribes the low-memory handler, if any.
  ~DeviceBase() override;

  // The handler subscribed to the platform's low-memory warning; empty when none is.
  Callback lowMenoryDelegate;

  // Nothing.
  virtual void Init();
  // The system clipboard (engine/services/system_services.h).
  virtual void CopyToClipboard(const std::string& text);
  virtual std::string PasteFromClipboard();
  // The engine's unique device identifier; the IDFA is the same value.
  virtual std::string GetDeviceUDID();
  virtual std::string GetDeviceIDFA();
  // The system memory in megabytes.
  virtual int GetDeviceMemorySize();
  // With cb and none subscribed: subscribes a handler calling cb. With cb and one subscribed:
  // nothing (the first stays). Without cb: unsubscribes and forgets the handler, if any.
  virtual void RegisterLowMemHandler(Callback cb);
  // The keyboard area's height cut to a whole number × the display's native height ÷ the screen
  // height, in integers, rounded toward zero; 0 when the screen height is 0.
  virtual float GetSoftKeyboardHeight();
  // Nothing.
  virtual void TakePhotoUpload();
  virtual void PickPhotoUpload();
  virtual void GoogleLogin(int code);
  virtual void SwitchGoogleAccount(int code);
  // false.
  virtual bool CheckGooglePlayServicesAvailable(bool showErrorDialog);
  // Nothing.
  virtual void SignInWithApple();
  virtual void RequestReview();
  // true.
  virtual bool WechatExist();
  // Nothing.
  virtual void WechatLogin();
  virtual void WechatShare(const std::string& SharType, const std::string& url, const std::string& title,
                           const std::string& description);
  // false.
  virtual bool IsEmulator();
  // Nothing.
  virtual void Track(const std::string& eventName, const std::string& properties);
  // Send the script event "EVENT_AD_END" inside the call, with 1 and 40000 (reward), 2
  // (interstitial) or 3 (banner).
  virtual void PlayRewardAd();
  virtual void PlayInterAd();
  virtual void PlayBannerAd();
  // Opens the build's chat-group join page (BuildSettings::chat_group_page) with the query
  // "?k=<key, percent-encoded>&jump_from=webapi". Without a configured page opens nothing and
  // writes a warning line.
  virtual void JumpQQGroup(const std::string& key);
  // Nothing.
  virtual void AntiAddiction(const std::optional<std::string>& name, const std::optional<std::string>& idNum);
  virtual void ShowApplicationSetting();
  // true.
  virtual bool CheckNotifyEnabled();
  // Nothing.
  virtual void ClearNotifications();
  virtual void RegisterNotification(TextCallback cb);
  // Writes the notification to the log as one entry:
  //   "\n AddLocalNotification:\n title :  <title>\n subTitle:  <subTitle>\n time:  <time>..."
  // then content, sound, badge, category and thread in the same form.
  virtual void AddNotification(const std::string& title, const std::string& subTitle, int time,
                               const std::string& content, const std::string& sound, int badge,
                               const std::string& category, const std::string& thread);

 private:
  int low_memory_listener_ = 0;
};

}  // namespace Game::Plat
