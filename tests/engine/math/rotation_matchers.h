// Comparing vectors within a tolerance, and rotations by what they do to the axes (tighter than the
// quaternion dot test), with the values in the failure message.
#pragma once

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"

namespace mathtest {

inline ::testing::AssertionResult Near(engine::Vector3 expected, engine::Vector3 actual, float tolerance = 1e-3f) {
  if (engine::ApproxEqual(expected, actual, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << "), got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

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
