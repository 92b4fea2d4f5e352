// The four corners of a rectangle transform's rectangle: lower left, upper left, upper right, lower
// right (clockwise from the lower left, as a 2D mask's corners are numbered), in local units or
// carried through the transform into the world.
#pragma once

#include <array>

#include "engine/math/vector.h"

namespace engine {

class RectTransform;

std::array<Vector3, 4> GetLocalCorners(const RectTransform& rect);
std::array<Vector3, 4> GetWorldCorners(const RectTransform& rect);

}  // namespace engine
