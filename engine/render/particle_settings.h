// What a particle system is set up with: its main settings and its emission. Plain values; the
// system (particle_system.h) reads and applies them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/gradient.h"

namespace engine {

class FieldReader;

// What a system does once it has stopped: its emission is over and its last particle is gone.
// Callback tells the components on its object (ParticleSystemStoppedReceiver).
enum class ParticleStopAction { None, Disable, Destroy, Callback };

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 0;
};

struct ParticleMainSettings {
  static constexpr float kMinDuration = 0.05f;  // shorter cycles would loop without end in one frame

  float duration = 5;       // seconds of emission per cycle, at least kMinDuration
  bool loop = true;         // start a new cycle when one ends, and never stop by itself
  float startDelay = 0;     // seconds from Play to the first emission
  float startLifetime = 5;  // seconds each particle lives
  float startSpeed = 5;     // units per second, in a random direction
  float startSize = 1;      // world units across
  Color startColor{1, 1, 1, 1};
  int maxParticles = 1000;
  bool playOnAwake = true;  // play whenever the object becomes active
  int randomSeed = 0;       // every Play draws the same directions from this seed
  ParticleStopAction stopAction = ParticleStopAction::None;
  // When set, each particle's colour is startColor times this gradient at its age ÷ lifetime.
  std::optional<Gradient> colorOverLifetime;
};

struct ParticleEmissionSettings {
  bool enabled = true;
  float rateOverTime = 10;  // particles per second of emission; 0 or less: bursts only
  std::vector<ParticleBurst> bursts;
};

// Template fields: "duration", "loop", "startDelay", "startLifetime", "startSpeed", "startSize",
// "startColor", "maxParticles", "playOnAwake", "randomSeed", "stopAction" ("None", "Disable",
// "Destroy", "Callback"), "colorOverLifetime" (a gradient, engine/render/gradient.h) and
// "emission": {"enabled", "rateOverTime", "bursts": [{"time", "count"}]}. Absent members keep the
// values passed in.
void ReadParticleSettings(const FieldReader& fields, ParticleMainSettings& main, ParticleEmissionSettings& emission);

// The stop action a name stands for, or nullopt for a name that is none of them.
std::optional<ParticleStopAction> ParticleStopActionNamed(const char* name);

}  // namespace engine
