// The installed provider of the device facts.
#include "net/device_facts.h"

#include <utility>

#include "engine/core/log.h"

namespace Common::Utils {

namespace {
// Keeps one replaceable provider for the process and calls it anew on every request for the facts,
// so nothing is cached here.
DeviceFactsProvider& Provider() {
  static DeviceFactsProvider provider;
  return provider;
}
}  // namespace

void SetDeviceFactsProvider(DeviceFactsProvider provider) { Provider() = std::move(provider); }

DeviceFacts CurrentDeviceFacts() {
  if (Provider()) return Provider()();
  static bool warned = false;
  // The flag is never reset, so clearing a provider later brings no second warning.
  if (!warned) {
    warned = true;
    engine::LogWarning("HTTPManager: no device facts are installed; Appid, resv and clientv are sent empty");
  }
  return {};
}

}  // namespace Common::Utils
