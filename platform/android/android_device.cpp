// AndroidDevice: the Java side's calls and the local notifications of the Android device.
#include "platform/android/android_device.h"

#include <chrono>
#include <type_traits>

#include "engine/core/log.h"

#include "engine/services/notifications.h"
#include "engine/services/system_services.h"
#include "platform/android/android_wapper.h"

namespace Game::Plat::Android {

namespace {
// Turns device requests into static calls on the Java class named at construction, while
// notifications go to the engine's notification service. Construction comes first: it makes the
// Java object and starts AndroidWapper. After that the Java requests pass through CallStatic,
// which converts the answer and turns a NativeCallError into a log line and an empty value.
// TextOrNone hands Java an empty NativeValue for an absent text, so absent and "" stay different.
engine::NativeValue TextOrNone(const std::optional<std::string>& text) {
  return text ? engine::NativeValue(*text) : engine::NativeValue();
}
}  // namespace

AndroidDevice::AndroidDevice(std::shared_ptr<engine::NativeSide> side, std::string className)
    : side_(std::move(side)), class_name_(std::move(className)) {
  // The body uses the members because the parameters were moved from. The object must exist before
  // "init" can be called on it, and a NativeCallError from either step leaves the constructor
  // before InitWapper runs.
  m_ajc = side_->NewObject(class_name_, {});
  side_->Call(m_ajc, "init", {});
  AndroidWapper::Instance()->InitWapper();
}

// R picks the conversion and defaults to void for requests without an answer. Only NativeCallError
// is caught; other exceptions reach the caller.
template <typename R>
R AndroidDevice::CallStatic(const std::string& method, const engine::NativeArgs& args) {
  // A failing Java call is the platform's fault, not the game's: it is logged and the call gives
  // its type's empty value, as a call the platform does not answer.
  try {
    return engine::NativeAs<R>(side_->CallStatic(class_name_, method, args), class_name_ + "." + method);
  } catch (const engine::NativeCallError& e) {
    engine::LogError("AndroidDevice.{0} failed: {1}", method, e.what());
    // Gives "" for text, false for a boolean and 0 for an integer, so callers cannot tell a failed
    // call from a real empty answer.
    if constexpr (!std::is_void_v<R>) return R{};
  }
}

void AndroidDevice::Init() {}

std::string AndroidDevice::GetDeviceUDID() { return CallStatic<std::string>("getSysUdid"); }

std::string AndroidDevice::GetDeviceIDFA() { return CallStatic<std::string>("getSysUdid"); }

float AndroidDevice::GetSoftKeyboardHeight() {
  const int display = engine::SystemServices::Instance().DisplayHeight();
  // The Java number is taken away from the display height in integers: 1500 on a 2400 display
  // gives 900.
  return static_cast<float>(display - CallStatic<int>("getSoftKeyboardHeight"));
}

bool AndroidDevice::IsEmulator() { return CallStatic<bool>("IsEmulator"); }

void AndroidDevice::Track(const std::string& eventName, const std::string& properties) {
  CallStatic("Track", {eventName, properties});
}

void AndroidDevice::PlayRewardAd() { CallStatic("PlayRewardAd"); }
void AndroidDevice::PlayInterAd() { CallStatic("PlayInterAd"); }
void AndroidDevice::PlayBannerAd() { CallStatic("PlayBannerAd"); }
void AndroidDevice::JumpQQGroup(const std::string& key) { CallStatic("JumpQQGroup", {key}); }
void AndroidDevice::WechatLogin() { CallStatic("WechatLogin"); }

void AndroidDevice::WechatShare(const std::string& SharType, const std::string& url, const std::string& title,
                                const std::string& description) {
  CallStatic("WechatShare", {SharType, url, title, description});
}

void AndroidDevice::AntiAddiction(const std::optional<std::string>& name, const std::optional<std::string>& idNum) {
  CallStatic("AntiAddiction", {TextOrNone(name), TextOrNone(idNum)});
}

bool AndroidDevice::WechatExist() { return CallStatic<bool>("WechatExist"); }
void AndroidDevice::ShowApplicationSetting() { CallStatic("ShowApplicationSetting"); }
bool AndroidDevice::CheckNotifyEnabled() { return CallStatic<bool>("CheckNotifyEnabled"); }

void AndroidDevice::ClearNotifications() { engine::NotificationService::Instance().CancelAll(); }

void AndroidDevice::RegisterNotification(TextCallback /*cb*/) {
  // The same text serves as channel id and name. Recent Android versions show nothing sent on an
  // unregistered channel, so this has to run before AddNotification.
  engine::NotificationService::Instance().RegisterChannel(
      {kNotificationChannel, kNotificationChannel, "new notifications", engine::NotificationImportance::High});
}

void AndroidDevice::AddNotification(const std::string& title, const std::string& /*subTitle*/, int time,
                                    const std::string& content, const std::string& /*sound*/, int /*badge*/,
                                    const std::string& /*category*/, const std::string& /*thread*/) {
  if (time <= 0) return;
  engine::NotificationService& service = engine::NotificationService::Instance();
  engine::LocalNotification notification;
  notification.title = title;
  notification.text = content;
  // The delay counts from the service's own clock, so time = 60 fires one minute after its Now().
  notification.fireTime = service.Now() + std::chrono::seconds(time);
  service.SendNotification(std::move(notification), kNotificationChannel);
}

}  // namespace Game::Plat::Android
