// Comparing rotations by what they do to the axes, tighter than the quaternion dot test.
#pragma once

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"

namespace mathtest {

inline ::testing::AssertionResult SameRotation(engine::Quaternion a, engine::Quaternion b, float eps = 1e-3f) {
  for (engine::Vector3 axis : {engine::Vector3::Right(), engine::Vector3::Up(), engine::Vector3::Forward()}) {
    engine::Vector3 pa = a * axis, pb = b * axis;
    if (!engine::ApproxEqual(pa, pb, eps)) {
      return ::testing::AssertionFailure() << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") goes to ("
                                           << pa.x << ", " << pa.y << ", " << pa.z << ") instead of (" << pb.x << ", "
                                           << pb.y << ", " << pb.z << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace mathtest
