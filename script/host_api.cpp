// The one entry point that registers the script surface: the engine's classes first (the
// framework's name them), then each subsystem's, then the upper layers' installers.
#include "script/host_api.h"

#include <algorithm>
#include <vector>

#include "audio/audio_bindings.h"
#include "base/game_define_bindings.h"
#include "camera/camera_bindings.h"
#include "dialogue/dialogue_bindings.h"
#include "engine/lua/bindings/engine_bindings.h"
#include "engine/lua/registry.h"
#include "net/net_bindings.h"
#include "platform/platform_bindings.h"
#include "presentation/animation_util_bindings.h"
#include "presentation/collider_response_bindings.h"
#include "presentation/effects_bindings.h"
#include "presentation/engine_helper_bindings.h"
#include "presentation/mask_graphics_bindings.h"
#include "presentation/material_util_bindings.h"
#include "presentation/motion_bindings.h"
#include "presentation/pointer_bindings.h"
#include "presentation/signal_receiver_bindings.h"
#include "resources/resources_bindings.h"
#include "script/lua_bridge_bindings.h"
#include "storage/storage_bindings.h"

namespace Common::Utils {

namespace {

// Brings a Lua registry up to date with the host's script classes. RegisterHostApi first runs the
// framework's fixed sequence of registrations, then walks a process-wide list that
// AddHostApiInstaller fills. The registry's own marks decide what still has to run, so the list
// can grow between calls and the same list serves several registries.
std::vector<HostApiInstaller>& Installers() {
  // A function-local static is built on first use, so an installer may be added even during static
  // initialization of another source file.
  static std::vector<HostApiInstaller> installers;
  return installers;
}

// The order matters: engine registrations stay ahead of the subsystems'. LuaBridge, for one, is
// declared with engine::Component as its base, and its registration comes last. This function's
// address also serves as the key for the whole sequence in MarkRegistered.
void RegisterFrameworkApi(engine::lua::Registry& registry) {
  engine::lua::bindings::RegisterEngineAppApi(registry);
  engine::lua::bindings::RegisterEngineObjectsApi(registry);
  engine::lua::bindings::RegisterEngineUiApi(registry);
  engine::lua::bindings::RegisterEngineAudioApi(registry);
  engine::lua::bindings::RegisterEngineAnimationApi(registry);
  engine::lua::bindings::RegisterEngineTimelineApi(registry);
  engine::lua::bindings::RegisterEngineEventsApi(registry);
  engine::lua::bindings::RegisterEngineRenderApi(registry);
  engine::lua::bindings::RegisterEngineNavApi(registry);
  engine::lua::bindings::RegisterEngineDialogueApi(registry);
  engine::lua::bindings::RegisterEngineFxApi(registry);
  RegisterStorageApi(registry);
  RegisterGameDefineApi(registry);
  RegisterScriptApi(registry);
  RegisterResourcesApi(registry);
  RegisterNetApi(registry);
  RegisterPlatformApi(registry);
  RegisterCameraApi(registry);
  RegisterEngineHelperApi(registry);
  RegisterMaterialUtilApi(registry);
  RegisterAudioApi(registry);
  RegisterMotionApi(registry);
  RegisterAnimationUtilApi(registry);
  RegisterPointerApi(registry);
  RegisterDialogueApi(registry);
  RegisterEffectsApi(registry);
  RegisterColliderResponseApi(registry);
  RegisterSignalReceiverApi(registry);
  RegisterMaskGraphicsApi(registry);
  RegisterLuaBridgeApi(registry);
}

}  // namespace

void AddHostApiInstaller(HostApiInstaller installer) {
  auto& installers = Installers();
  // Duplicates are found by function address, and installers run in the order they were first
  // added.
  if (std::find(installers.begin(), installers.end(), installer) == installers.end()) installers.push_back(installer);
}

void RegisterHostApi(engine::lua::Registry& registry) {
  // Every registration runs once per registry (the registry remembers): a class is declared once.
  if (registry.MarkRegistered(&RegisterFrameworkApi)) RegisterFrameworkApi(registry);
  // An installer must not add a new installer while this loop runs: push_back may reallocate the
  // vector being iterated.
  for (HostApiInstaller installer : Installers()) {
    // With A and B already marked and C added later, the next call runs C alone.
    if (registry.MarkRegistered(installer)) installer(registry);
  }
}

}  // namespace Common::Utils
