// The script-visible host API: registers the framework's classes with the Lua bridge's registry.
// Each subsystem keeps its classes in its own host_api_<area>.cpp; RegisterHostApi calls them all.
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

// Registers every framework class scripts may reach, once per registry.
void RegisterHostApi(engine::lua::Registry& registry);

// The per-area registrations (host_api_<area>.cpp). The engine's own classes come first: the
// framework's classes name them (see host_api_engine.h).
void RegisterEngineAppApi(engine::lua::Registry& registry);      // engine.Application, Time, Screen, Debug
void RegisterEngineObjectsApi(engine::lua::Registry& registry);  // engine.Object, GameObject, Component, Transform
void RegisterEngineUiApi(engine::lua::Registry& registry);       // engine.Canvas, widgets, Text, Image
void RegisterBootApi(engine::lua::Registry& registry);     // Game.GameDefine, LocalizationManager
void RegisterStorageApi(engine::lua::Registry& registry);  // FileHelper, TimeHelper
void RegisterScriptApi(engine::lua::Registry& registry);   // ScriptManager
void RegisterResourcesApi(engine::lua::Registry& registry);  // ResManager, operation handles, content objects
void RegisterNetApi(engine::lua::Registry& registry);        // HTTPManager, web requests
void RegisterPlatformApi(engine::lua::Registry& registry);   // Game.Plat.DeviceInfo, DeviceUtil, DeviceBase

}  // namespace Common::Utils
