// Keyboard keys, and their names as scripts and input files write them ("W", "UpArrow", "Space").
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// One list gives the enum and the names, so the two cannot drift apart.
#define ENGINE_KEY_CODES(X)                                                                                      \
  X(None) X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T) \
  X(U) X(V) X(W) X(X) X(Y) X(Z)                                                                                  \
  X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9)            \
  X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                                                             \
  X(Space) X(Return) X(Escape) X(Backspace) X(Tab) X(Delete)                                                     \
  X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)                             \
  X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)

enum class KeyCode {
#define ENGINE_KEY_CODE_ENUM(name) name,
  ENGINE_KEY_CODES(ENGINE_KEY_CODE_ENUM)
#undef ENGINE_KEY_CODE_ENUM
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::F12) + 1;

// The key of an exact, case-sensitive name; nullopt for any other text.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// The key's name ("W", "UpArrow").
std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
