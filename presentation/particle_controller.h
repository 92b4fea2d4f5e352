// ParticleController: sits on a particle effect (a ParticleSystem on its object, maybe more below).
// It plays the effect, tells scripts when its first new particles appear (onSpawn, once per
// assignment) and when it ends (callback, at every stop), can hide the effect when it ends, and
// tells how long the effect lasts.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/particle_system.h"

namespace Common::Utils {

class ParticleController : public engine::Component, public engine::ParticleSystemStoppedReceiver {
  ENGINE_COMPONENT("ParticleController")

 public:
  // The end callback: raised when the system on this object stops with the Callback stop action.
  engine::Event<> callback;
  // The start callback: raised once, in the first frame with more particles than the frame
  // before, and then cleared.
  engine::Event<> onSpawn;
  // The particle count seen in the previous frame.
  int _numberOfParticles = 0;

  // Activates this object and plays its particle system together with the systems below it.
  void StartPlayingParticle();
  void DisableParticle();
  // Makes the system on this object call back when it stops and no longer loop, and makes cb the
  // only end callback (an empty cb leaves none).
  void AddEndCallback(std::function<void()> cb);
  // Makes cb the only start callback (an empty cb leaves none).
  void AddStartCallback(std::function<void()> cb);
  void PlayWithAction(std::function<void()> cb);
  // Plays once and deactivates the object when the effect ends.
  void PlayOnce();
  // Seconds the effect lasts: -1 when an active system below loops (systems with emission
  // disabled do not count); else the longest start delay + lifetime (rate 0 or less) or start
  // delay + max(duration, lifetime); 0 with no system counted.
  float GetLength() const;

  void OnParticleSystemStopped() override { callback.Invoke(); }

 protected:
  void Update() override;
  // The system drops its particles while its object is inactive, so the next play counts from 0.
  void OnDisable() override { _numberOfParticles = 0; }
};

}  // namespace Common::Utils
