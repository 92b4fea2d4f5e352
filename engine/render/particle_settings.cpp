// Particle system settings from object templates.
#include "engine/render/particle_settings.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/field_reader.h"

namespace engine {
namespace {

// An array replaces the fallback whole, even when it is empty, so a template can take bursts away;
// anything else keeps the fallback.
std::vector<ParticleBurst> ReadBursts(const FieldReader& emission, std::vector<ParticleBurst> fallback) {
  const rapidjson::Value* raw = emission.raw();
  if (!raw || !raw->IsObject()) return fallback;
  auto member = raw->FindMember("bursts");
  if (member == raw->MemberEnd() || !member->value.IsArray()) return fallback;
  std::vector<ParticleBurst> bursts;
  for (const auto& item : member->value.GetArray()) {
    const FieldReader burst(item.IsObject() ? &item : nullptr);
    bursts.push_back({burst.Float("time", 0), burst.Int("count", 0)});
  }
  return bursts;
}

}  // namespace

// The match is exact, capitals included, so "disable" gives nullopt; name must not be null.
std::optional<ParticleStopAction> ParticleStopActionNamed(const char* name) {
  const std::pair<const char*, ParticleStopAction> kNames[] = {
      {"None", ParticleStopAction::None},
      {"Disable", ParticleStopAction::Disable},
      {"Destroy", ParticleStopAction::Destroy},
      {"Callback", ParticleStopAction::Callback},
  };
  for (const auto& [text, action] : kNames) {
    if (std::strcmp(text, name) == 0) return action;
  }
  return std::nullopt;
}

void ReadParticleSettings(const FieldReader& fields, ParticleMainSettings& main, ParticleEmissionSettings& emission) {
  // The floor also applies to the value passed in, so 0.01 becomes 0.05 whether it came from the
  // template or from before.
  main.duration = std::max(fields.Float("duration", main.duration), ParticleMainSettings::kMinDuration);
  main.loop = fields.Bool("loop", main.loop);
  main.startDelay = fields.Float("startDelay", main.startDelay);
  main.startLifetime = fields.Float("startLifetime", main.startLifetime);
  main.startSpeed = fields.Float("startSpeed", main.startSpeed);
  main.startSize = fields.Float("startSize", main.startSize);
  main.startColor = fields.Colour("startColor", main.startColor);
  main.maxParticles = fields.Int("maxParticles", main.maxParticles);
  main.playOnAwake = fields.Bool("playOnAwake", main.playOnAwake);
  main.randomSeed = fields.Int("randomSeed", main.randomSeed);
  // A name ParticleStopActionNamed does not know leaves the earlier action in place.
  if (auto action = ParticleStopActionNamed(fields.String("stopAction").c_str())) main.stopAction = *action;
  // Has is asked first so that an absent field leaves the optional as it was; while it is unset,
  // colorAt skips the multiplication.
  if (fields.Has("colorOverLifetime")) main.colorOverLifetime = Gradient::Read(fields.Object("colorOverLifetime"));

  const FieldReader emitting = fields.Object("emission");
  emission.enabled = emitting.Bool("enabled", emission.enabled);
  emission.rateOverTime = emitting.Float("rateOverTime", emission.rateOverTime);
  // The old list is moved in as the fallback and comes back unchanged when no array replaces it.
  emission.bursts = ReadBursts(emitting, std::move(emission.bursts));
}

}  // namespace engine
