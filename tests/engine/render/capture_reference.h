// Comparing a rendered picture with a reference PNG under tests/fixtures/render/, pixel for pixel.
//
// To regenerate the references after a deliberate change in drawing, run the tests with
// RENDER_UPDATE_REFERENCES=1: each compared picture is written over its reference and the
// comparison passes. Look at the new files before committing them.
//
// On a mismatch the actual picture and a difference picture (differing pixels red, equal ones a
// dim grey copy) are written to render-mismatch/<name>.actual.png and <name>.diff.png under the
// test's working folder, and the failure message names both.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/media/png.h"

namespace rendertest {

::testing::AssertionResult MatchesReference(const engine::RgbaImage& actual, const std::string& name);

}  // namespace rendertest
