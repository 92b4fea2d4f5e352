// How many particles a system's emission releases over a stretch of its emission time: a steady
// rate (with the fractions carried from one stretch to the next, so a rate of 10 over ten frames of
// 0.01 s releases exactly one) and bursts at set times of every cycle.
#pragma once

#include "engine/render/particle_settings.h"

namespace engine {

class ParticleEmitter {
 public:
  // Forgets the carried fraction: the next stretch starts a fresh play.
  void Restart() { carried_ = 0; }

  // Particles released over emission time [from, to) (seconds since the first emission; from <= to).
  // Bursts count in every cycle of main.duration when main.loop is set, else in the first one only.
  // A stretch longer than one cycle counts the bursts of its last cycle only: particles of the
  // earlier cycles would have lived out no differently than these.
  int Release(double from, double to, const ParticleMainSettings& main, const ParticleEmissionSettings& emission);

 private:
  double carried_ = 0;
};

}  // namespace engine
