/*
 * Counts the particles due over a half-open stretch of emission time, adding a steady rate to the
 * bursts that fall inside it. The only state between calls is the rate's carried fraction, so
 * successive stretches must meet end to end for no burst to be missed or counted twice.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kMostAtOnce = 1e9;

long long BurstsIn(double from, double to, double cycle_start, const ParticleEmissionSettings& emission) {
  long long count = 0;
  for (const ParticleBurst& burst : emission.bursts) {
    const double at = cycle_start + burst.time;
    // A burst exactly where two stretches meet counts once, in the later one.
    if (at >= from && at < to) count += std::max(burst.count, 0);
  }
  return count;
}

}  // namespace

int ParticleEmitter::Release(double from, double to, const ParticleMainSettings& main,
                             const ParticleEmissionSettings& emission) {
  if (!(to > from)) return 0;
  long long count = 0;
  if (emission.rateOverTime > 0) {
    // Capped, so an endless rate from a script releases a bounded number instead of overflowing.
    carried_ = std::min(carried_ + emission.rateOverTime * (to - from), kMostAtOnce);
    const double whole = std::floor(carried_);
    carried_ -= whole;
    count += static_cast<long long>(whole);
  }
  const double duration = std::max(main.duration, ParticleMainSettings::kMinDuration);
  if (!main.loop) {
    count += BurstsIn(from, to, 0, emission);
  } else {
    from = std::max(from, to - duration);
    // With duration 5, the stretch 4 to 6 visits cycles 0 and 1, so a burst at 0.5 counts at 5.5.
    for (double cycle = std::floor(from / duration); cycle * duration < to; ++cycle) {
      count += BurstsIn(from, to, cycle * duration, emission);
    }
  }
  return static_cast<int>(std::min<long long>(count, static_cast<long long>(kMostAtOnce)));
}

}  // namespace engine
