// A particle system: emits particles from its object's origin in random directions (seeded, so a
// play looks the same every run), moves and ages them in frame step 6, and drops each at the end of
// its lifetime. Its ParticleSystemRenderer draws the live ones (engine/render/world_painter.h).
//
// Playing: Play starts emission (after startDelay) on a system whose object is active. A looping
// system emits until Stop; one that does not loop emits for duration. Once emission is over and its
// last particle is gone the system has stopped (isPlaying false) and runs its stop action, in step 6
// of that frame. Stop ends emission early (live particles live on); Clear drops the live particles.
// Deactivating the object ends a play at once, without the stop action; with playOnAwake the
// system plays again whenever the object becomes active.
//
// Positions are in the object's space: particles move with it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_settings.h"

namespace engine {

struct Particle {
  Vector3 position;  // in the system object's space
  Vector3 velocity;
  float age = 0;
  float lifetime = 0;
  float size = 0;
  Color color;  // the start colour; colour over lifetime is applied when drawn (colorAt)
};

// Components that want to know when a particle system with the Callback stop action on their
// object has stopped.
class ParticleSystemStoppedReceiver {
 public:
  virtual void OnParticleSystemStopped() = 0;

 protected:
  ~ParticleSystemStoppedReceiver() = default;
};

class ParticleSystem : public Component {
  ENGINE_COMPONENT("ParticleSystem")

 public:
  // withChildren: also the systems on the object's active descendants.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);

  // From Play until the system has stopped (emission over and every particle gone).
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle of emission (0 during the start delay).
  float time() const;

  const ParticleMainSettings& main() const { return main_; }
  ParticleMainSettings& main() { return main_; }
  const ParticleEmissionSettings& emission() const { return emission_; }
  ParticleEmissionSettings& emission() { return emission_; }

  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's colour now: its start colour times the colour over lifetime, when set.
  Color colorAt(const Particle& particle) const;

  // Step 6 of the frame: dt scaled seconds.
  void Advance(float dt);

  void ReadFields(const FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayOwn();
  void AgeParticles(float dt);
  void EmitOver(float dt);
  void Spawn(int count);
  void FinishStop();

  ParticleMainSettings main_;
  ParticleEmissionSettings emission_;
  ParticleEmitter emitter_;
  Random random_;
  std::vector<Particle> particles_;
  double elapsed_ = 0;  // seconds since Play, start delay included
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
