// Framework component registration.
#include "boot/register_components.h"

#include "base/coroutine_controller.h"
#include "boot/crashlog.h"
#include "boot/exception_manager.h"
#include "boot/fps_ui.h"
#include "boot/game_entry.h"
#include "boot/game_launcher.h"
#include "boot/game_scheduler.h"
#include "boot/text_localization.h"
#include "boot/tips_helper.h"
#include "camera/camera_components.h"
#include "engine/anim/register_animation_components.h"
#include "engine/anim/register_timeline_components.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/nav/register_nav_components.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/register_fx_components.h"
#include "engine/render/register_render_components.h"
#include "engine/tween/register_tween_components.h"
#include "presentation/animation_util_bindings.h"
#include "presentation/collider_response_bindings.h"
#include "presentation/effects_bindings.h"
#include "presentation/mask_graphics_bindings.h"
#include "presentation/pointer_bindings.h"
#include "presentation/signal_receiver_bindings.h"
#include "script/lua_bridge_bindings.h"

namespace Game {

// Makes component types known to the engine's registry in three stages: the engine's own groups,
// then single boot classes, then the groups of the camera, presentation and script code. The
// function holds no state and only forwards, so a second call repeats every registration and
// relies on the registry to accept that. It has to run before a scene or template that names one
// of these types is loaded.
void RegisterFrameworkComponents() {
  engine::RegisterEngineComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterTweenComponents();
  engine::RegisterAudioComponents();
  engine::RegisterAnimationComponents();
  engine::RegisterTimelineComponents();
  engine::RegisterRenderComponents();
  engine::RegisterNavComponents();
  engine::RegisterFxComponents();
  // These classes are registered one at a time, so a new component of this kind needs a line of
  // its own here as well as its header above.
  engine::ComponentRegistry::Register<GameEntry>();
  engine::ComponentRegistry::Register<GameLauncher>();
  engine::ComponentRegistry::Register<Common::Utils::CoroutineController>();
  engine::ComponentRegistry::Register<TipsHelper>();
  // Both concrete text classes are listed because each has its own ENGINE_COMPONENT name. Their
  // shared base LocalizedText declares no such name and is not registered.
  engine::ComponentRegistry::Register<TextLocalization>();
  engine::ComponentRegistry::Register<TextLocalization3D>();
  engine::ComponentRegistry::Register<GameScheduler>();
  engine::ComponentRegistry::Register<Common::Utils::ExceptionManager>();
  engine::ComponentRegistry::Register<SDK::Crashlog>();
  engine::ComponentRegistry::Register<FpsUI>();
  // From here on each call covers a group whose list is kept with that group's code; a further
  // pointer component, for example, belongs in RegisterPointerComponents and changes nothing here.
  Camera::RegisterCameraComponents();
  Common::Utils::RegisterAnimationUtilComponents();
  Common::Utils::RegisterPointerComponents();
  Common::Utils::RegisterEffectsComponents();
  Common::Utils::RegisterColliderResponseComponents();
  Common::Utils::RegisterSignalReceiverComponents();
  Common::Utils::RegisterMaskGraphicsComponents();
  Common::Utils::RegisterLuaBridgeComponents();
}

}  // namespace Game
