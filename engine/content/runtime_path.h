// The keyed content system's runtime path: the "aa" folder of the package files.
#pragma once

#include <string>

namespace engine {

// <package root>/aa, where the packed runtime settings, catalog and version record live.
std::string ContentRuntimePath();

}  // namespace engine
