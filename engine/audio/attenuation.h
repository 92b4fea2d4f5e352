// How loud a positional source is at a distance from the listener.
#pragma once

namespace engine {

// The logarithmic (inverse-distance) rolloff: 1 within minDistance, minDistance / distance beyond
// it, and no quieter past maxDistance (distances are clamped to it). A maxDistance below minDistance
// counts as minDistance.
float DistanceGain(float distance, float minDistance, float maxDistance);

// The gain of a source with that distance gain: spatialBlend 0 (2D) ignores the distance, 1 (3D)
// takes it whole, in between blends the two linearly.
inline float SpatialGain(float distanceGain, float spatialBlend) { return 1.0f + (distanceGain - 1.0f) * spatialBlend; }

}  // namespace engine
