// Distance rolloff.
#include "engine/audio/attenuation.h"

#include <algorithm>

namespace engine {

float DistanceGain(float distance, float minDistance, float maxDistance) {
  if (distance <= minDistance) return 1.0f;
  // With distances 1 and 500, a distance of 4 gives 0.25, and 1000 gives 1/500.
  return minDistance / std::min(distance, std::max(maxDistance, minDistance));
}

}  // namespace engine
