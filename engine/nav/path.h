// A path as a seeker hands it over: the waypoints to walk, or why there are none.
#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

struct Path {
  std::vector<Vector3> vectorPath;  // from the start to the end; empty on error
  bool error = false;
  std::string errorLog;  // why the search failed ("" when it did not)

  static Path Failed(std::string why) {
    Path path;
    path.error = true;
    path.errorLog = std::move(why);
    return path;
  }
};

}  // namespace engine
