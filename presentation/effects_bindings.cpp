// Script surface and template registration of the visual-effect components: ParticleController,
// LightColorControl and AnimatableBrightness.
#include "presentation/effects_bindings.h"

#include "engine/core/component_registry.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/lua/script_callback.h"
#include "engine/lua/shared_object.h"
#include "presentation/animatable_brightness.h"
#include "presentation/light_color_control.h"
#include "presentation/particle_controller.h"

namespace Common::Utils {
namespace {

// Makes three visual-effect components usable from scripts and from object templates. One helper
// per class describes its methods, properties and events to the Lua registry as a chain, in which
// each Doc belongs to the entry before it, and RegisterEffectsApi runs the helpers in turn.
// RegisterEffectsComponents works apart from that: it takes no Lua registry and adds the same
// three types to the component registry. The effects themselves run in the component classes,
// which these entries only point to.
void RegisterParticleController(engine::lua::Registry& registry) {
  // The end and start callbacks can be reached in two ways: AddEndCallback and AddStartCallback
  // replace whatever was set, while the events callback and onSpawn expose the members directly.
  // The particle count is registered with Getter, so scripts can read it but not set it.
  registry.Class<ParticleController>("ParticleController")
      .Base<engine::Component>()
      .Method("StartPlayingParticle", &ParticleController::StartPlayingParticle)
      .Doc("activates the object and plays its particle system with the systems below it")
      .Method("DisableParticle", &ParticleController::DisableParticle)
      .Doc("deactivates the object")
      .Method("AddEndCallback", &ParticleController::AddEndCallback)
      .Doc("the system calls back when it stops and no longer loops; cb becomes the only end callback (nil: none)")
      .Method("AddStartCallback", &ParticleController::AddStartCallback)
      .Doc("cb becomes the only start callback (nil: none): called once, the first frame the particle count rises")
      .Method("PlayWithAction", &ParticleController::PlayWithAction)
      .Doc("AddEndCallback(cb), then StartPlayingParticle()")
      .Method("PlayOnce", &ParticleController::PlayOnce)
      .Doc("plays once and deactivates the object when the effect ends")
      .Method("GetLength", &ParticleController::GetLength)
      .Doc("seconds the effect lasts: -1 when an active system loops, 0 with none")
      .Event("callback", &ParticleController::callback)
      .Doc("the end callback: raised at every stop of the system on the object")
      .Event("onSpawn", &ParticleController::onSpawn)
      .Doc("the start callback: raised once when the particle count first rises, then cleared")
      .Getter("_numberOfParticles", [](const ParticleController& c) { return c._numberOfParticles; })
      .Doc("the particle count seen in the previous frame");
}

void RegisterLightColorControl(engine::lua::Registry& registry) {
  using L = LightColorControl;
  // The light and the two gradients are written through setters, while min_intensity,
  // max_intenxity and time are bound directly. Assigning one of those three only stores the
  // number; the light follows at the next setMainLight or setLightIntensity. By the formula in the
  // Doc text, a minimum of 0.5, a maximum of 2 and an alpha of 0.4 give 0.5 + 0.4 × 1.5 = 1.1. The
  // spelling max_intenxity is part of the script interface.
  registry.Class<L>("LightColorControl")
      .Base<engine::Component>()
      .Method("setMainLight", &L::setMainLight)
      .Doc("stores progress in time and sets the light's colour from mainLightChange, then its intensity; "
           "nothing without a light")
      .Method("setLightIntensity", &L::setLightIntensity)
      .Doc("intensity = min_intensity + alpha of strong at progress × (max_intenxity - min_intensity); nothing "
           "without a light")
      .Property("mainLight", &L::mainLight, &L::SetMainLight)
      .Doc("the engine.Light driven, or nil")
      .Property("mainLightChange", &L::mainLightChange, &L::SetMainLightChange)
      .Doc("the light's colour over progress 0 to 1 (engine.Gradient; nil sets opaque white)")
      .Property("strong", &L::strong, &L::SetStrong)
      .Doc("its alpha is the intensity factor over progress (engine.Gradient; nil sets opaque white)")
      .Property("min_intensity", &L::min_intensity)
      .Doc("the intensity at factor 0")
      .Property("max_intenxity", &L::max_intenxity)
      .Doc("the intensity at factor 1")
      .Property("time", &L::time)
      .Doc("the last progress applied");
}

void RegisterAnimatableBrightness(engine::lua::Registry& registry) {
  // Both values are plain members with no setter or apply method, since the component passes them
  // to the material every frame; a script only has to assign them.
  registry.Class<AnimatableBrightness>("AnimatableBrightness")
      .Base<engine::Component>()
      .Property("intensity", &AnimatableBrightness::intensity)
      .Doc("handed to the image's material as \"_Value\" every frame")
      .Property("brightness", &AnimatableBrightness::brightness)
      .Doc("handed to the image's material as \"_Brightness\" every frame");
}

}  // namespace

// A further effect component needs its helper called here and its type added in
// RegisterEffectsComponents; with only one of the two, either scripts or templates would not know
// it.
void RegisterEffectsApi(engine::lua::Registry& registry) {
  RegisterParticleController(registry);
  RegisterLightColorControl(registry);
  RegisterAnimatableBrightness(registry);
}

// Covers creation from object templates only and describes nothing to scripts, so it does not
// replace RegisterEffectsApi.
void RegisterEffectsComponents() {
  engine::ComponentRegistry::Register<ParticleController>();
  engine::ComponentRegistry::Register<LightColorControl>();
  engine::ComponentRegistry::Register<AnimatableBrightness>();
}

}  // namespace Common::Utils
