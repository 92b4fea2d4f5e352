// The one entry point that registers the framework's script surface.
#include "script/host_api.h"

#include <set>

#include "engine/lua/registry.h"

namespace Common::Utils {

void RegisterHostApi(engine::lua::Registry& registry) {
  static std::set<engine::lua::Registry*> done;
  if (!done.insert(&registry).second) return;
  RegisterEngineAppApi(registry);
  RegisterEngineObjectsApi(registry);
  RegisterEngineUiApi(registry);
  RegisterStorageApi(registry);
  RegisterBootApi(registry);
  RegisterScriptApi(registry);
  RegisterResourcesApi(registry);
  RegisterNetApi(registry);
  RegisterPlatformApi(registry);
}

}  // namespace Common::Utils
