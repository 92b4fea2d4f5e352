// DeviceInfo: identifiers from the device layer, versions and region from the platform.
#include "platform/device_info.h"

#include "base/game_define.h"
#include "engine/core/engine.h"
#include "platform/device_util.h"

namespace Game::Plat {

// Gathers identity and version values and keeps none of them: the two device identifiers go
// through DeviceUtil, which creates the device on first use, and the others are read from the
// engine's application info or VersionInfo at each call.
std::string DeviceInfo::GetDeviceUDID() { return DeviceUtil::GetDeviceUDID(); }
std::string DeviceInfo::GetDeviceIDFA() { return DeviceUtil::GetDeviceIDFA(); }
std::string DeviceInfo::GetAppVersion() { return engine::Engine::Current().application().version; }
std::string DeviceInfo::GetAppBundleIdentifier() { return engine::Engine::Current().application().identifier; }
std::string DeviceInfo::GetResVersion() { return VersionInfo::ResVer(); }
std::string DeviceInfo::GetCountry() { return engine::Engine::Current().application().region; }

}  // namespace Game::Plat
