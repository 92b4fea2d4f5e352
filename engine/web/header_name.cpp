// Header names: case-insensitive comparison and the token rule.
#include "engine/web/header_name.h"

#include <cctype>

namespace engine {

// Compares header names byte by byte, ignoring case, and checks that a name holds only token
// characters.
bool HeaderNameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// An empty name is refused. "X-Id" passes, as the hyphen is in the list; "X Id" fails at the
// space.
bool IsHeaderToken(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) continue;
    if (std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace engine
