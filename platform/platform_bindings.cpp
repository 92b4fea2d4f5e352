// Script surface of the device platform: Game.Plat.DeviceInfo, Game.Plat.DeviceUtil and the device
// object it hands out (Game.Plat.DeviceBase).
#include "platform/platform_bindings.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/function.h"
#include "engine/lua/registry.h"
#include "platform/device_info.h"
#include "platform/device_util.h"

namespace Common::Utils {

// Each chain below ties a script-facing name to a C++ member. The quoted text is what scripts
// call, so renaming a C++ function leaves scripts working as long as the text stays, while
// changing the text breaks the scripts that use it. A function added to one of these classes stays
// out of the scripts' reach until it gets an entry here.
void RegisterPlatformApi(engine::lua::Registry& registry) {
  using Game::Plat::DeviceBase;
  using Game::Plat::DeviceInfo;
  using Game::Plat::DeviceUtil;

  // Entries here are called on a device object, which scripts obtain from DeviceUtil's Device
  // entry below. Two differ from their DeviceUtil namesakes: GetSoftKeyboardHeight gives the
  // device's own figure, not one scaled to interface units, and AntiAddiction takes the name and
  // identity number that the facade leaves out. CheckGooglePlayServicesAvailable has no entry on
  // DeviceUtil, so scripts reach it only through the device object.
  registry.Class<DeviceBase>("Game.Plat.DeviceBase")
      .Method("Init", &DeviceBase::Init)
      .Method("CopyToClipboard", &DeviceBase::CopyToClipboard)
      .Method("PasteFromClipboard", &DeviceBase::PasteFromClipboard)
      .Method("GetDeviceUDID", &DeviceBase::GetDeviceUDID)
      .Method("GetDeviceIDFA", &DeviceBase::GetDeviceIDFA)
      .Method("GetDeviceMemorySize", &DeviceBase::GetDeviceMemorySize)
      .Method("RegisterLowMemHandler", &DeviceBase::RegisterLowMemHandler)
      .Method("GetSoftKeyboardHeight", &DeviceBase::GetSoftKeyboardHeight)
      .Method("TakePhotoUpload", &DeviceBase::TakePhotoUpload)
      .Method("PickPhotoUpload", &DeviceBase::PickPhotoUpload)
      .Method("GoogleLogin", &DeviceBase::GoogleLogin)
      .Method("SwitchGoogleAccount", &DeviceBase::SwitchGoogleAccount)
      .Method("CheckGooglePlayServicesAvailable", &DeviceBase::CheckGooglePlayServicesAvailable)
      .Method("SignInWithApple", &DeviceBase::SignInWithApple)
      .Method("RequestReview", &DeviceBase::RequestReview)
      .Method("WechatExist", &DeviceBase::WechatExist)
      .Method("WechatLogin", &DeviceBase::WechatLogin)
      .Method("WechatShare", &DeviceBase::WechatShare)
      .Method("IsEmulator", &DeviceBase::IsEmulator)
      .Method("Track", &DeviceBase::Track)
      .Method("PlayRewardAd", &DeviceBase::PlayRewardAd)
      .Method("PlayInterAd", &DeviceBase::PlayInterAd)
      .Method("PlayBannerAd", &DeviceBase::PlayBannerAd)
      .Method("JumpQQGroup", &DeviceBase::JumpQQGroup)
      .Method("AntiAddiction", &DeviceBase::AntiAddiction)
      .Method("ShowApplicationSetting", &DeviceBase::ShowApplicationSetting)
      .Method("CheckNotifyEnabled", &DeviceBase::CheckNotifyEnabled)
      .Method("ClearNotifications", &DeviceBase::ClearNotifications)
      .Method("RegisterNotification", &DeviceBase::RegisterNotification)
      .Method("AddNotification", &DeviceBase::AddNotification);

  // These are all static entries, so scripts need no DeviceInfo object.
  registry.Class<DeviceInfo>("Game.Plat.DeviceInfo")
      .Static("GetDeviceUDID", &DeviceInfo::GetDeviceUDID)
      .Static("GetDeviceIDFA", &DeviceInfo::GetDeviceIDFA)
      .Static("GetAppVersion", &DeviceInfo::GetAppVersion)
      .Static("GetResVersion", &DeviceInfo::GetResVersion)
      .Static("GetCountry", &DeviceInfo::GetCountry)
      .Static("GetAppBundleIdentifier", &DeviceInfo::GetAppBundleIdentifier);

  // Device is a getter, so scripts read it like a field, and the first read creates the device.
  // OffsetHeight is a property whose writes pass through SetOffsetHeight and its clamp: with
  // UIHeight 750, a device keyboard height of 600 and a display height of 1500, the limit is 750 ×
  // 600 ÷ 1500 = 300, so writing 500 reads back as 300. UsePlatform, Platform, UIHeight and UIRoot
  // have no entry, which leaves choosing the platform to C++ code.
  registry.Class<DeviceUtil>("Game.Plat.DeviceUtil")
      .StaticGetter("Device", &DeviceUtil::Device)
      .StaticProperty("OffsetHeight", &DeviceUtil::OffsetHeight, &DeviceUtil::SetOffsetHeight)
      .Static("Init", &DeviceUtil::Init)
      .Static("CopyToClipboard", &DeviceUtil::CopyToClipboard)
      .Static("PasteFromClipboard", &DeviceUtil::PasteFromClipboard)
      .Static("GetDeviceUDID", &DeviceUtil::GetDeviceUDID)
      .Static("GetDeviceIDFA", &DeviceUtil::GetDeviceIDFA)
      .Static("GetDeviceMemorySize", &DeviceUtil::GetDeviceMemorySize)
      .Static("OpenURL", &DeviceUtil::OpenURL)
      .Static("GetSoftKeyboardHeight", &DeviceUtil::GetSoftKeyboardHeight)
      .Static("UpdateSoftKeyboard", &DeviceUtil::UpdateSoftKeyboard)
      .Static("TakePhotoUpload", &DeviceUtil::TakePhotoUpload)
      .Static("PickPhotoUpload", &DeviceUtil::PickPhotoUpload)
      .Static("GoogleLogin", &DeviceUtil::GoogleLogin)
      .Static("SwitchGoogleAccount", &DeviceUtil::SwitchGoogleAccount)
      .Static("SignInWithApple", &DeviceUtil::SignInWithApple)
      .Static("RequestReview", &DeviceUtil::RequestReview)
      .Static("WechatExist", &DeviceUtil::WechatExist)
      .Static("WechatLogin", &DeviceUtil::WechatLogin)
      .Static("WechatShare", &DeviceUtil::WechatShare)
      .Static("RegisterLowMemHandler", &DeviceUtil::RegisterLowMemHandler)
      .Static("IsEmulator", &DeviceUtil::IsEmulator)
      .Static("Track", &DeviceUtil::Track)
      .Static("PlayRewardAd", &DeviceUtil::PlayRewardAd)
      .Static("PlayInterAd", &DeviceUtil::PlayInterAd)
      .Static("PlayBannerAd", &DeviceUtil::PlayBannerAd)
      .Static("JumpQQGroup", &DeviceUtil::JumpQQGroup)
      .Static("AntiAddiction", &DeviceUtil::AntiAddiction)
      .Static("ShowApplicationSetting", &DeviceUtil::ShowApplicationSetting)
      .Static("CheckNotifyEnabled", &DeviceUtil::CheckNotifyEnabled)
      .Static("ClearNotifications", &DeviceUtil::ClearNotifications)
      .Static("RegisterNotification", &DeviceUtil::RegisterNotification)
      .Static("AddNotification", &DeviceUtil::AddNotification);
}

}  // namespace Common::Utils
