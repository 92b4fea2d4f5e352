// Header names: case-insensitive comparison and the token rule.
#pragma once

#include <string_view>

namespace engine {

// True when two header names are equal ignoring ASCII case.
bool HeaderNameEquals(std::string_view a, std::string_view b);
// True for a non-empty HTTP token (letters, digits and !#$%&'*+-.^_`|~).
bool IsHeaderToken(std::string_view name);

}  // namespace engine
