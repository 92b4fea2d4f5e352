// Playing, stepping and stopping a particle system.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_frame_system.h"

namespace engine {
namespace {

// The systems Play, Stop and Clear reach: this one, and with children those on active descendants.
std::vector<ParticleSystem*> Reached(ParticleSystem& self, bool withChildren) {
  if (!withChildren) return {&self};
  std::vector<ParticleSystem*> found = self.gameObject()->GetComponentsInChildren<ParticleSystem>();
  if (std::find(found.begin(), found.end(), &self) == found.end()) found.insert(found.begin(), &self);
  return found;
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Reached(*this, withChildren)) system->PlayOwn();
}

// Only emission ends here. playing_ stays set until Advance finds no live particles, so the stop
// action still runs after a Stop.
void ParticleSystem::Stop(bool withChildren) {
  for (ParticleSystem* system : Reached(*this, withChildren)) system->emitting_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Reached(*this, withChildren)) system->particles_.clear();
}

// A system already emitting goes on as it is; a stopping or stopped one starts a fresh play.
void ParticleSystem::PlayOwn() {
  if (!isActiveAndEnabled() || emitting_) return;
  playing_ = true;
  emitting_ = true;
  // Going back to 0 brings the start delay round again. Particles left from the play before live
  // on and still count towards maxParticles.
  elapsed_ = 0;
  emitter_.Restart();
  random_.InitState(main_.randomSeed);
}

// With startDelay 2, duration 5 and 9 seconds elapsed, 7 seconds of emission have passed: a
// looping system gives 2, the other kind stays at 5.
float ParticleSystem::time() const {
  const double emitted = std::max(0.0, elapsed_ - main_.startDelay);
  const double duration = std::max(main_.duration, ParticleMainSettings::kMinDuration);
  return static_cast<float>(main_.loop ? std::fmod(emitted, duration) : std::min(emitted, duration));
}

Color ParticleSystem::colorAt(const Particle& particle) const {
  if (!main_.colorOverLifetime) return particle.color;
  // A lifetime of 0 or less reads the gradient at 1 instead of dividing by zero.
  const float t = particle.lifetime > 0 ? particle.age / particle.lifetime : 1.0f;
  const Color over = main_.colorOverLifetime->Evaluate(t);
  return Color{particle.color.r * over.r, particle.color.g * over.g, particle.color.b * over.b,
               particle.color.a * over.a};
}

// Ageing comes before emission, so particles released in this step end it at age 0 and at the
// origin. The stop test comes last, so it sees both what died and what was released.
void ParticleSystem::Advance(float dt) {
  if (!playing_) return;
  AgeParticles(dt);
  if (emitting_) EmitOver(dt);
  if (!emitting_ && particles_.empty()) FinishStop();
}

void ParticleSystem::AgeParticles(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::EmitOver(float dt) {
  // With startDelay 1, elapsed_ 0.9 and dt 0.2 the stretch is -0.1 to 0.1, and the emitter is
  // asked for 0 to 0.1.
  const double from = elapsed_ - main_.startDelay;
  elapsed_ += dt;
  const double to = elapsed_ - main_.startDelay;
  if (to <= 0) return;
  const double duration = std::max(main_.duration, ParticleMainSettings::kMinDuration);
  const double end = main_.loop ? to : std::min(to, duration);
  // Disabled emission releases nothing, yet time has passed, so a system that does not loop still
  // ends after duration.
  if (emission_.enabled) Spawn(emitter_.Release(std::max(from, 0.0), end, main_, emission_));
  if (!main_.loop && to >= duration) emitting_ = false;
}

// New particles start at the origin, each in a direction drawn evenly over the sphere.
void ParticleSystem::Spawn(int count) {
  // With maxParticles 1000 and 990 alive, a count of 30 becomes 10; the other 20 are dropped, not
  // kept for later. A full system gives 0 or less and the loop does nothing.
  count = std::min(count, std::max(main_.maxParticles, 0) - particleCount());
  for (int i = 0; i < count; ++i) {
    // An even height z with an even angle covers the sphere evenly; z 0.6, for one, gives a ring
    // of radius 0.8.
    const float z = random_.Range(-1.0f, 1.0f);
    const float angle = random_.Range(0.0f, 2 * std::numbers::pi_v<float>);
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vector3 direction{ring * std::cos(angle), ring * std::sin(angle), z};
    particles_.push_back({Vector3{}, direction * main_.startSpeed, 0, main_.startLifetime, main_.startSize,
                          main_.startColor});
  }
}

// The state is settled before the stop action, which may play the system again, deactivate or
// destroy its object.
void ParticleSystem::FinishStop() {
  playing_ = false;
  switch (main_.stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      gameObject()->SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      Engine::Current().Destroy(gameObject());
      break;
    case ParticleStopAction::Callback:
      for (Component* component : gameObject()->GetAllComponents()) {
        auto* receiver = dynamic_cast<ParticleSystemStoppedReceiver*>(component);
        // An earlier receiver may have destroyed this component, so it is checked right before its
        // call.
        if (receiver && component->IsAlive()) receiver->OnParticleSystemStopped();
      }
      break;
  }
}

void ParticleSystem::OnEnable() {
  ParticleFrameSystem::Current().Add(this);
  if (main_.playOnAwake) PlayOwn();
}

void ParticleSystem::OnDisable() {
  if (ParticleFrameSystem* frames = ParticleFrameSystem::Find()) frames->Remove(this);
  particles_.clear();
  // Cleared directly, not through FinishStop, which keeps the stop action from running.
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::ReadFields(const FieldReader& fields) {
  Component::ReadFields(fields);
  ReadParticleSettings(fields, main_, emission_);
}

}  // namespace engine
