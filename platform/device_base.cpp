// DeviceBase: the defaults of every device operation.
#include "platform/device_base.h"

#include <cmath>
#include <cstdint>

#include "base/build_settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/lua/value.h"
#include "engine/services/system_services.h"
#include "base/script_events.h"

namespace Game::Plat {

namespace {

// Supplies the behaviour a device has without native help: the clipboard, identifiers, memory size
// and low-memory warning come from the engine's services, and many other operations do nothing or
// give a fixed answer. Platform devices override single methods and inherit the rest. The ad
// methods report their end at once through SendAdEnd, so scripts waiting for the event go on
// without an ad. The low-memory handler is the state kept here, and it stays subscribed until it
// is cleared or the device is destroyed.
constexpr const char* kAdEndEvent = "EVENT_AD_END";

void SendAdEnd(const engine::lua::LuaValues& results) {
  // The event name goes first and the results follow in order, so {1, 40000} is sent as
  // "EVENT_AD_END", 1, 40000.
  engine::lua::LuaValues args{engine::lua::LuaValue(kAdEndEvent)};
  args.insert(args.end(), results.begin(), results.end());
  Common::Utils::SendScriptEvent(args);
}

// RFC 3986 percent-encoding: unreserved characters stay, every other byte becomes %XX.
std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Reading the bytes as unsigned keeps values from 0x80 up positive; a negative char would give a
  // wrong index into kHex after the shift.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits give the first digit and the low four the second: '/' is 0x2F and
      // becomes "%2F". A multi-byte UTF-8 character yields one such triple per byte.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace

DeviceBase::~DeviceBase() {
  // lowMenoryDelegate doubles as the mark that low_memory_listener_ holds a live subscription.
  // Without the removal the warning would keep a handler registered by a device that is gone.
  if (lowMenoryDelegate) engine::SystemServices::Instance().lowMemory.RemoveListener(low_memory_listener_);
}

void DeviceBase::Init() {}

void DeviceBase::CopyToClipboard(const std::string& text) { engine::SystemServices::Instance().clipboard = text; }

std::string DeviceBase::PasteFromClipboard() { return engine::SystemServices::Instance().clipboard; }

std::string DeviceBase::GetDeviceUDID() { return engine::Engine::Current().application().deviceUniqueIdentifier; }

std::string DeviceBase::GetDeviceIDFA() { return engine::Engine::Current().application().deviceUniqueIdentifier; }

int DeviceBase::GetDeviceMemorySize() { return engine::SystemServices::Instance().systemMemorySize; }

void DeviceBase::RegisterLowMemHandler(Callback cb) {
  engine::Event<>& warning = engine::SystemServices::Instance().lowMemory;
  if (cb) {
    // To replace a handler, call once with an empty cb and then with the new one; a second cb
    // alone is dropped.
    if (lowMenoryDelegate) return;
    lowMenoryDelegate = [cb = std::move(cb)] { cb(); };
    low_memory_listener_ = warning.AddListener(lowMenoryDelegate);
  } else if (lowMenoryDelegate) {
    warning.RemoveListener(low_memory_listener_);
    // Handler and listener id are cleared together, so the next cb subscribes afresh and the
    // destructor does not remove the listener twice.
    lowMenoryDelegate = nullptr;
    low_memory_listener_ = 0;
  }
}

float DeviceBase::GetSoftKeyboardHeight() {
  const engine::SystemServices& system = engine::SystemServices::Instance();
  const std::int64_t screen = engine::Engine::Current().screen().height;
  const float area = system.keyboardArea.height;
  // Guards the division below, and the cast as well: converting NaN or infinity to an integer is
  // undefined.
  if (screen == 0 || !std::isfinite(area)) return 0;
  const auto keyboard = static_cast<std::int64_t>(area);
  // Multiplying before dividing keeps the precision: 600 * 1500 / 1000 gives 900, while 600 / 1000
  // first would give 0. The 64-bit operands leave room for the product.
  return static_cast<float>(keyboard * system.DisplayHeight() / screen);
}

void DeviceBase::TakePhotoUpload() {}
void DeviceBase::PickPhotoUpload() {}
void DeviceBase::GoogleLogin(int /*code*/) {}
void DeviceBase::SwitchGoogleAccount(int /*code*/) {}
bool DeviceBase::CheckGooglePlayServicesAvailable(bool /*showErrorDialog*/) { return false; }
void DeviceBase::SignInWithApple() {}
void DeviceBase::RequestReview() {}
bool DeviceBase::WechatExist() { return true; }
void DeviceBase::WechatLogin() {}
void DeviceBase::WechatShare(const std::string& /*SharType*/, const std::string& /*url*/, const std::string& /*title*/,
                             const std::string& /*description*/) {}
bool DeviceBase::IsEmulator() { return false; }
void DeviceBase::Track(const std::string& /*eventName*/, const std::string& /*properties*/) {}

void DeviceBase::PlayRewardAd() { SendAdEnd({1, 40000}); }
void DeviceBase::PlayInterAd() { SendAdEnd({2}); }
void DeviceBase::PlayBannerAd() { SendAdEnd({3}); }

void DeviceBase::JumpQQGroup(const std::string& key) {
  const std::string& page = BuildSettings::Current().chat_group_page;
  if (page.empty()) {
    engine::LogWarning("JumpQQGroup: the build settings name no chat_group_page; nothing is opened");
    return;
  }
  // The configured page must not carry a query of its own, since "?k=" is appended as it stands.
  // Encoding keeps '&' or '=' in the key from splitting the query: "a&b" is sent as "k=a%26b".
  engine::SystemServices::Instance().OpenURL(page + "?k=" + PercentEncode(key) + "&jump_from=webapi");
}

void DeviceBase::AntiAddiction(const std::optional<std::string>& /*name*/, const std::optional<std::string>& /*idNum*/) {}
void DeviceBase::ShowApplicationSetting() {}
bool DeviceBase::CheckNotifyEnabled() { return true; }
void DeviceBase::ClearNotifications() {}
void DeviceBase::RegisterNotification(TextCallback /*cb*/) {}

void DeviceBase::AddNotification(const std::string& title, const std::string& subTitle, int time,
                                 const std::string& content, const std::string& sound, int badge,
                                 const std::string& category, const std::string& thread) {
  std::string entry = "\n AddLocalNotification:";
  entry += "\n title :  " + title;
  entry += "\n subTitle:  " + subTitle;
  entry += "\n time:  " + std::to_string(time);
  entry += "\n content:  " + content;
  entry += "\n sound:  " + sound;
  entry += "\n badge:  " + std::to_string(badge);
  entry += "\n category:  " + category;
  entry += "\n thread:  " + thread;
  // The entry is passed as an argument, not as the format, so braces in a title or content are not
  // read as placeholders.
  engine::LogInfo("{0}", entry);
}

}  // namespace Game::Plat
