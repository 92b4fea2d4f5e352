// The check EngineHelper's operations without a guard make on their object arguments: an empty one
// (nullptr or destroyed) is the caller's error, reported to a calling script as a script error.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/object.h"

namespace Common::Utils {

template <typename T>
T& RequireArgument(T* object, const char* operation, const char* name) {
  if (object == nullptr || !object->IsAlive()) {
    throw std::invalid_argument(std::string("Common.Utils.EngineHelper.") + operation + ": " + name +
                                " is nil or destroyed");
  }
  return *object;
}

}  // namespace Common::Utils
