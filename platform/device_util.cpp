// DeviceUtil: platform selection, the device object, the interface root and the forwarding facade.
#include "platform/device_util.h"

#include <cmath>

#include "base/build_settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/native_bridge.h"
#include "engine/services/system_services.h"
#include "platform/android/android_device.h"
#include "platform/ios/ios_wapper.h"
#include "presentation/engine_helper.h"

namespace Game::Plat {

// Chooses which device serves the run and forwards the static calls to it. The platform name is
// stored with the current engine; the device itself is made by the first call that needs it and
// lives in m_Device until the platform is chosen again or the engine ends. Init then finds the
// NotchFit element and records its height, which converts keyboard heights from display pixels to
// interface units. Until Init has succeeded, that height is 0 and so are the keyboard heights.
// OpenURL goes straight to the system services.
float DeviceUtil::UIHeight = 0;
engine::Ref<engine::RectTransform> DeviceUtil::UIRoot;
float DeviceUtil::m_OffsetHeight = 0;
std::unique_ptr<DeviceBase> DeviceUtil::m_Device;

namespace {
constexpr const char* kDefaultPlatform = "linux";

// The platform a run chose for its engine; it ends with the engine.
struct SelectedPlatform {
  static constexpr engine::ServiceStage kServiceStage = engine::ServiceStage::Platform;
  std::string name = kDefaultPlatform;
};

// The device and what was read through it: a new device starts from nothing.
void ForgetDevice() {
  DeviceUtil::m_Device.reset();
  DeviceUtil::UIRoot.reset();
  DeviceUtil::UIHeight = 0;
  DeviceUtil::m_OffsetHeight = 0;
}
}  // namespace

// Needs a current engine. An unknown name changes nothing, and the existing device goes on
// serving.
bool DeviceUtil::UsePlatform(const std::string& platform) {
  if (platform != "linux" && platform != "android" && platform != "ios") {
    engine::LogWarning("DeviceUtil: unknown platform {0}; it stays {1}", platform, Platform());
    return false;
  }
  engine::Engine::Current().services().Get<SelectedPlatform>().name = platform;
  // Runs even when the same platform is chosen again. Pointers obtained earlier from Device() are
  // dead after this, and Init has to run again before keyboard heights are usable.
  ForgetDevice();
  return true;
}

const std::string& DeviceUtil::Platform() {
  // Static because the function returns a reference, which must stay valid when there is no engine
  // or no platform was chosen.
  static const std::string default_platform = kDefaultPlatform;
  if (!engine::Engine::HasCurrent()) return default_platform;
  const auto* selected = engine::Engine::Current().services().Find<SelectedPlatform>();
  return selected ? selected->name : default_platform;
}

// Creates on demand, so callers need no null check. The returned pointer is owned by m_Device and
// should not be kept across UsePlatform or the end of the engine.
DeviceBase* DeviceUtil::Device() {
  if (!m_Device) {
    const std::string& platform = Platform();
    if (platform == "android") {
      try {
        // If the constructor throws, the assignment never happens and m_Device is still empty when
        // the handler fills it.
        m_Device = std::make_unique<Android::AndroidDevice>(engine::NativeSide::CurrentShared(),
                                                            BuildSettings::Current().android_activity_delegate);
      } catch (const engine::NativeCallError& e) {
        // Without its Java side the Android device cannot serve; the defaults keep the client running.
        engine::LogError("DeviceUtil: the Android device did not start ({0}); the default device serves", e.what());
        // The fallback is kept like any other device, so the Java side is not tried again until
        // the device is forgotten.
        m_Device = std::make_unique<DeviceBase>();
      }
    } else {
      m_Device = std::make_unique<DeviceBase>();
      // "ios" is served by the default device too; only its message receiver is started in
      // addition. The Android device starts its own receiver in its constructor.
      if (platform == "ios") IOS::IOSWapper::Instance()->InitWapper();
    }
    // The device talks to this engine's native side and system services, and the interface root
    // is one of its scene objects: they go with the engine.
    engine::Engine::Current().services().AtEnd([made = m_Device.get()] {
      // The captured pointer is used for comparison only and is never dereferenced. If UsePlatform
      // has replaced the device since, the callback registered for the old one leaves the new one
      // alone.
      if (m_Device.get() == made) ForgetDevice();
    });
  }
  return m_Device.get();
}

void DeviceUtil::Init() {
  Device()->Init();
  // Cleared before the search, so a failed lookup does not leave the element and height of an
  // earlier Init in place.
  UIRoot.reset();
  UIHeight = 0;
  engine::GameObject* canvas = engine::GameObject::Find("UICanvas");
  engine::Transform* notch = canvas ? Common::Utils::EngineHelper::FindTheChild(canvas, "NotchFit", true) : nullptr;
  // A missing canvas, a missing child and a child that is not a RectTransform all end as null
  // here, so the one check below covers the three cases.
  auto* rect = dynamic_cast<engine::RectTransform*>(notch);
  if (!rect) {
    engine::LogWarning("DeviceUtil: no interface element NotchFit below UICanvas; the keyboard height reads 0");
    return;
  }
  UIRoot = rect;
  // The height is read once; a later change of the element's size is not seen until Init runs
  // again.
  UIHeight = rect->rect().height;
}

void DeviceUtil::SetOffsetHeight(float value) {
  const float keyboard = GetSoftKeyboardHeight();
  // NaN needs its own test because comparisons with it are false, and it would otherwise be stored
  // by the last branch.
  if (std::isnan(value) || value < 0) {
    m_OffsetHeight = 0;
  } else {
    // Caps the offset at the current keyboard height: with a keyboard of 300, 500 is stored as 300
    // and 120 stays 120. The stored value does not follow later keyboard changes.
    m_OffsetHeight = value > keyboard ? keyboard : value;
  }
}

float DeviceUtil::GetSoftKeyboardHeight() {
  const int display = engine::SystemServices::Instance().DisplayHeight();
  const float keyboard = Device()->GetSoftKeyboardHeight();
  // Avoids dividing by zero when no display height is known.
  if (display == 0) return 0;
  // Scales display pixels to interface units: a 600 pixel keyboard on a 2400 pixel display with
  // UIHeight 1200 gives 300.
  return UIHeight * keyboard / static_cast<float>(display);
}

void DeviceUtil::OpenURL(const std::string& url) { engine::SystemServices::Instance().OpenURL(url); }

void DeviceUtil::UpdateSoftKeyboard() {}

void DeviceUtil::CopyToClipboard(const std::string& text) { Device()->CopyToClipboard(text); }
std::string DeviceUtil::PasteFromClipboard() { return Device()->PasteFromClipboard(); }
std::string DeviceUtil::GetDeviceUDID() { return Device()->GetDeviceUDID(); }
std::string DeviceUtil::GetDeviceIDFA() { return Device()->GetDeviceIDFA(); }
int DeviceUtil::GetDeviceMemorySize() { return Device()->GetDeviceMemorySize(); }
void DeviceUtil::TakePhotoUpload() { Device()->TakePhotoUpload(); }
void DeviceUtil::PickPhotoUpload() { Device()->PickPhotoUpload(); }
void DeviceUtil::GoogleLogin(int code) { Device()->GoogleLogin(code); }
void DeviceUtil::SwitchGoogleAccount(int code) { Device()->SwitchGoogleAccount(code); }
void DeviceUtil::SignInWithApple() { Device()->SignInWithApple(); }
void DeviceUtil::RequestReview() { Device()->RequestReview(); }
bool DeviceUtil::WechatExist() { return Device()->WechatExist(); }
void DeviceUtil::WechatLogin() { Device()->WechatLogin(); }
void DeviceUtil::WechatShare(const std::string& SharType, const std::string& url, const std::string& title,
                             const std::string& description) {
  Device()->WechatShare(SharType, url, title, description);
}
void DeviceUtil::RegisterLowMemHandler(DeviceBase::Callback cb) { Device()->RegisterLowMemHandler(std::move(cb)); }
bool DeviceUtil::IsEmulator() { return Device()->IsEmulator(); }
void DeviceUtil::Track(const std::string& eventName, const std::string& properties) {
  Device()->Track(eventName, properties);
}
void DeviceUtil::PlayRewardAd() { Device()->PlayRewardAd(); }
void DeviceUtil::PlayInterAd() { Device()->PlayInterAd(); }
void DeviceUtil::PlayBannerAd() { Device()->PlayBannerAd(); }
void DeviceUtil::JumpQQGroup(const std::string& qqGroup) { Device()->JumpQQGroup(qqGroup); }
// Sends both values as absent, not as empty texts, and the Android device passes that difference
// on to Java.
void DeviceUtil::AntiAddiction() { Device()->AntiAddiction(std::nullopt, std::nullopt); }
void DeviceUtil::ShowApplicationSetting() { Device()->ShowApplicationSetting(); }
bool DeviceUtil::CheckNotifyEnabled() { return Device()->CheckNotifyEnabled(); }
void DeviceUtil::ClearNotifications() { Device()->ClearNotifications(); }
void DeviceUtil::RegisterNotification(DeviceBase::TextCallback cb) { Device()->RegisterNotification(std::move(cb)); }
void DeviceUtil::AddNotification(const std::string& title, const std::string& subTitle, int time,
                                 const std::string& content, const std::string& sound, int badge,
                                 const std::string& category, const std::string& thread) {
  Device()->AddNotification(title, subTitle, time, content, sound, badge, category, thread);
}

}  // namespace Game::Plat
