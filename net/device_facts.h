// The device and application facts the HTTP header table carries (Appid, resv, clientv). They come
// from the device layer, which sits above net, so the layer that puts the client together installs
// the provider (boot/boot_hooks.cpp reads them from DeviceInfo).
#pragma once

#include <functional>
#include <string>

namespace Common::Utils {

struct DeviceFacts {
  std::string appBundleIdentifier;
  std::string resVersion;
  std::string appVersion;
};

using DeviceFactsProvider = std::function<DeviceFacts()>;

// Replaces the provider; an empty one clears it.
void SetDeviceFactsProvider(DeviceFactsProvider provider);
// The provider's facts; empty texts, with one warning in the log, when none is installed.
DeviceFacts CurrentDeviceFacts();

}  // namespace Common::Utils
