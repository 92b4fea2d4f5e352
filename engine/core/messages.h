// Message delivery by name: a text message to a method of the components of a named scene object,
// the way the native sides talk back to the game.
#pragma once

#include <string>

namespace engine {

// Finds the first active object named object_name and calls, on each of its components that
// registered method (Component::RegisterMessage), the handler with argument. Returns false, with a
// warning line, when no object or no receiver was found.
bool SendMessageTo(const std::string& object_name, const std::string& method, const std::string& argument);

}  // namespace engine
