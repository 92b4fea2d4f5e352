// Script classes of the engine's particle systems, lights and gradients: engine.ParticleSystem,
// engine.ParticleSystemStopAction, engine.Light, engine.Gradient with engine.GradientMode, and the
// engine.GradientColorKey / GradientAlphaKey records.
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/lua/bindings/engine_bindings.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/record.h"
#include "engine/lua/registry.h"
#include "engine/lua/shared_object.h"
#include "engine/render/gradient.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"

namespace engine::lua {

// Describes a colour key to the record templates, so that keys can pass between scripts and C++ in
// SetKeys and colorKeys. It has to come before RegisterGradient, whose AddRecord call is the first
// use of the specialization.
template <>
struct RecordTraits<engine::GradientColorKey> {
  static constexpr const char* kName = "GradientColorKey";
  static constexpr RecordField<engine::GradientColorKey> kFields[] = {Field<&engine::GradientColorKey::color>("color"),
                                                                      Field<&engine::GradientColorKey::time>("time")};
};

// The alpha counterpart of the colour key. Both share the key name "time", and only "color" or
// "alpha" tells them apart, so SetKeys relies on the caller passing the two lists in the right
// order.
template <>
struct RecordTraits<engine::GradientAlphaKey> {
  static constexpr const char* kName = "GradientAlphaKey";
  static constexpr RecordField<engine::GradientAlphaKey> kFields[] = {Field<&engine::GradientAlphaKey::alpha>("alpha"),
                                                                      Field<&engine::GradientAlphaKey::time>("time")};
};

}  // namespace engine::lua

namespace engine::lua::bindings {
namespace {

// Empty tag types that only carry constants. They are kept distinct so that each enumeration
// becomes a script class of its own.
struct StopActionValues {};
struct GradientModeValues {};

// A whole number of one of the enumeration's values, or an error naming the member.
template <typename Enum>
Enum EnumOf(int value, Enum last, const char* member) {
  // Both ends are inclusive: if last stands for 3, then 0 and 3 pass while -1 and 4 are refused.
  // The check assumes that the enumeration runs from 0 to last without gaps, so a value added
  // after the present last one also requires a change in the calls that name it.
  if (value < 0 || value > static_cast<int>(last)) {
    // The message joins the member and the number, as in "engine.Gradient.mode: unknown value 7".
    // Callers use the result as the value to store, so the throw comes before any write and the
    // old setting stays.
    throw std::invalid_argument(std::string(member) + ": unknown value " + std::to_string(value));
  }
  return static_cast<Enum>(value);
}

void RegisterGradient(Registry& registry) {
  // Both key records are added before the Gradient class, whose SetKeys, colorKeys and alphaKeys
  // use them.
  registry.AddRecord<GradientColorKey>().AddRecord<GradientAlphaKey>();
  // The constants are the same integers that Gradient's mode getter returns, so a script can
  // compare the two directly.
  registry.Class<GradientModeValues>("engine.GradientMode")
      .Constant("Blend", static_cast<int>(GradientMode::Blend))
      .Doc("blends between the keys on either side")
      .Constant("Fixed", static_cast<int>(GradientMode::Fixed))
      .Doc("takes the first key at or after the time");
  // The mode crosses to scripts as an integer, and the setter checks it with EnumOf, naming Fixed
  // as the highest value. The key lists are read as copies, so editing one entry does not change
  // the gradient: a script has to edit the copy and hand both lists to SetKeys again.
  registry.Class<Gradient>("engine.Gradient")
      .Static("new", [] { return std::make_shared<Gradient>(); })
      .Doc("an opaque white gradient")
      .Method("SetKeys", &Gradient::SetKeys)
      .Doc("colour keys (engine.GradientColorKey: color, time) and alpha keys (engine.GradientAlphaKey: alpha, "
           "time), sorted by time; times are clamped to 0..1 and an empty list reads as white or alpha 1")
      .Getter("colorKeys", &Gradient::colorKeys)
      .Doc("the colour keys by time (copies)")
      .Getter("alphaKeys", &Gradient::alphaKeys)
      .Doc("the alpha keys by time (copies)")
      .Property(
          "mode", [](const Gradient& g) { return static_cast<int>(g.mode()); },
          [](Gradient& g, int mode) { g.SetMode(EnumOf(mode, GradientMode::Fixed, "engine.Gradient.mode")); })
      .Doc("engine.GradientMode.Blend or Fixed")
      .Method("Evaluate", &Gradient::Evaluate)
      .Doc("the colour (engine.Color) at time t, clamped to 0..1");
}

void RegisterLight(Registry& registry) {
  // Both properties write through setters, not fields, so the light itself handles each change. No
  // static constructor is bound, so this class gives scripts no way to make a Light on its own.
  registry.Class<Light>("engine.Light")
      .Base<Component>()
      .Property("color", &Light::color, &Light::SetColor)
      .Doc("the light's colour (engine.Color)")
      .Property("intensity", &Light::intensity, &Light::SetIntensity)
      .Doc("the light's brightness (1 unless the template sets it)");
}

// Main settings as plain properties of the system.
template <typename V>
void MainProperty(ClassBuilder<ParticleSystem>& builder, const char* name, V ParticleMainSettings::*field,
                  const char* doc) {
  // The pointer to member is captured by value, so the lambdas stay valid after this function
  // returns; given &ParticleMainSettings::startSpeed they read and write s.main().startSpeed. V is
  // deduced from the field, which makes the setter take the field's own type. Values are stored as
  // given, so a setting that needs a limit or a check, such as duration or stopAction, is bound by
  // hand instead.
  builder
      .Property(
          name, [field](const ParticleSystem& s) { return s.main().*field; },
          [field](ParticleSystem& s, V value) { s.main().*field = value; })
      .Doc(doc);
}

void RegisterParticleSystem(Registry& registry) {
  registry.Class<StopActionValues>("engine.ParticleSystemStopAction")
      .Constant("None", static_cast<int>(ParticleStopAction::None))
      .Doc("nothing happens when the system stops")
      .Constant("Disable", static_cast<int>(ParticleStopAction::Disable))
      .Doc("the system's object is deactivated")
      .Constant("Destroy", static_cast<int>(ParticleStopAction::Destroy))
      .Doc("the system's object is destroyed")
      .Constant("Callback", static_cast<int>(ParticleStopAction::Callback))
      .Doc("the components on the system's object that listen for it are told (ParticleController)");

  // The builder is kept in a named variable because MainProperty takes it by non-const reference,
  // which a temporary could not bind to, and goes on adding to the same class after the long
  // chain.
  auto builder = registry.Class<ParticleSystem>("engine.ParticleSystem");
  // Play, Stop and Clear include the descendants unless the script passes false. isStopped is
  // computed from isPlaying, so the two cannot disagree. The duration setter raises small values
  // to kMinDuration, so a write of 0.01 reads back as 0.05, while emissionRate keeps whatever it
  // is given, negative numbers included.
  builder.Base<Component>()
      .Method("Play", [](ParticleSystem& s, std::optional<bool> children) { s.Play(children.value_or(true)); })
      .Doc("starts emission (after startDelay) on an active system not emitting; withChildren (default true) also "
           "plays the systems on active descendants")
      .Method("Stop", [](ParticleSystem& s, std::optional<bool> children) { s.Stop(children.value_or(true)); })
      .Doc("ends emission; the live particles live out their lifetimes, then the stop action runs")
      .Method("Clear", [](ParticleSystem& s, std::optional<bool> children) { s.Clear(children.value_or(true)); })
      .Doc("drops the live particles")
      .Getter("isPlaying", &ParticleSystem::isPlaying)
      .Doc("from Play until emission is over and the last particle is gone")
      .Getter("isEmitting", &ParticleSystem::isEmitting)
      .Doc("whether the system is still emitting (or waiting out its start delay)")
      .Getter("isStopped", [](const ParticleSystem& s) { return !s.isPlaying(); })
      .Doc("not isPlaying")
      .Getter("particleCount", &ParticleSystem::particleCount)
      .Doc("the live particles")
      .Getter("time", &ParticleSystem::time)
      .Doc("seconds into the current cycle of emission")
      .Property(
          "duration", [](const ParticleSystem& s) { return s.main().duration; },
          [](ParticleSystem& s, float d) { s.main().duration = std::max(d, ParticleMainSettings::kMinDuration); })
      .Doc("seconds of emission per cycle (at least 0.05)")
      .Property(
          "stopAction", [](const ParticleSystem& s) { return static_cast<int>(s.main().stopAction); },
          [](ParticleSystem& s, int action) {
            // Callback is passed as the highest valid action, so it has to remain the last
            // enumerator. EnumOf throws before the assignment, so a bad number leaves the previous
            // action in force.
            s.main().stopAction = EnumOf(action, ParticleStopAction::Callback, "engine.ParticleSystem.stopAction");
          })
      .Doc("what happens once the system stops (engine.ParticleSystemStopAction)")
      .Property(
          "emissionEnabled", [](const ParticleSystem& s) { return s.emission().enabled; },
          [](ParticleSystem& s, bool on) { s.emission().enabled = on; })
      .Doc("false: the system releases no particles while it plays")
      .Property(
          "emissionRate", [](const ParticleSystem& s) { return s.emission().rateOverTime; },
          [](ParticleSystem& s, float rate) { s.emission().rateOverTime = rate; })
      .Doc("particles per second of emission; 0 or less: bursts only");
  // From here on the settings need no conversion or limit, so one helper binds them all. A new
  // plain field of ParticleMainSettings takes one more such call.
  MainProperty(builder, "loop", &ParticleMainSettings::loop, "whether emission starts a new cycle when one ends");
  MainProperty(builder, "startDelay", &ParticleMainSettings::startDelay, "seconds from Play to the first emission");
  MainProperty(builder, "startLifetime", &ParticleMainSettings::startLifetime, "seconds a new particle lives");
  MainProperty(builder, "startSpeed", &ParticleMainSettings::startSpeed, "units per second of a new particle");
  MainProperty(builder, "startSize", &ParticleMainSettings::startSize, "world units across a new particle");
  MainProperty(builder, "startColor", &ParticleMainSettings::startColor, "a new particle's colour (engine.Color)");
  MainProperty(builder, "maxParticles", &ParticleMainSettings::maxParticles, "the most particles alive at once");
  MainProperty(builder, "playOnAwake", &ParticleMainSettings::playOnAwake,
               "whether the system plays whenever its object becomes active");
  // The setter only stores the number and restarts nothing by itself. Leaving the seed alone makes
  // each Play draw from the same starting point, so a script that wants a different spread has to
  // change it before calling Play.
  MainProperty(builder, "randomSeed", &ParticleMainSettings::randomSeed,
               "the seed every Play draws the particles' directions from");
}

}  // namespace

// The only function here with external linkage. Each helper registers its own records and
// constants ahead of the class that uses them, so the three calls do not rely on one another for
// those.
void RegisterEngineFxApi(Registry& registry) {
  RegisterGradient(registry);
  RegisterLight(registry);
  RegisterParticleSystem(registry);
}

}  // namespace engine::lua::bindings
