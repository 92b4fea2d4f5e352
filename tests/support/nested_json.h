// JSON texts nested deeper or shallower than the readers' limit (engine/core/json_parse.h).
#pragma once

#include <string>

namespace testsupport {

// Far past any stack: what a hostile or broken file looks like.
inline constexpr int kHostileJsonDepth = 100000;

// depth arrays opened and never closed: "[[[[...".
inline std::string OpenJsonArrays(int depth = kHostileJsonDepth) { return std::string(depth, '['); }

// depth arrays around inner: NestedJsonArrays(2, "0") is "[[0]]".
inline std::string NestedJsonArrays(int depth, const std::string& inner = "0") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

}  // namespace testsupport
