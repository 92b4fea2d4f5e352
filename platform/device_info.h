// DeviceInfo: read-only identifiers and versions of the device and the application, for the HTTP
// header table and for scripts.
#pragma once

#include <string>

namespace Game::Plat {

class DeviceInfo {
 public:
  // DeviceUtil::GetDeviceUDID() and DeviceUtil::GetDeviceIDFA().
  static std::string GetDeviceUDID();
  static std::string GetDeviceIDFA();
  // The application's version and package identifier, as the platform (the engine's application
  // info) reports them.
  static std::string GetAppVersion();
  static std::string GetAppBundleIdentifier();
  // The resource version of the launch version record (VersionInfo::ResVer).
  static std::string GetResVersion();
  // The device's current region code, such as "CN".
  static std::string GetCountry();
};

}  // namespace Game::Plat
