// Key names, from the same list as the enum.
#include "engine/input/key_code.h"

#include <array>

namespace engine {

namespace {
// Maps keys to names and back through one table expanded from the same list as the enum, so a
// key's value is its index in the table. Finding a key by name is a linear scan, and a value
// outside the table is named "?".
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
#define ENGINE_KEY_CODE_NAME(name) #name,
    ENGINE_KEY_CODES(ENGINE_KEY_CODE_NAME)
#undef ENGINE_KEY_CODE_NAME
};
}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (int i = 0; i < kKeyCodeCount; ++i) {
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
  const auto index = static_cast<std::size_t>(key);
  return index < kNames.size() ? kNames[index] : std::string_view("?");
}

}  // namespace engine
