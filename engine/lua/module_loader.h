// The module loader hook: a host function that turns a module name into Lua source for `require`.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine::lua {

// Source of one module: its bytes (Lua text; embedded zeros allowed, precompiled chunks are refused)
// and the chunk name used in error messages and tracebacks ("@Assets/Scripts/Main.txt" shows as
// "Assets/Scripts/Main.txt:3:", a name without "@" or "=" shows as [string "name"]:3:).
struct ModuleSource {
  std::string bytes;
  std::string chunkName;
};

// Returns the module's source, or std::nullopt when this loader does not know the module (require
// then tries the next searcher). A C++ exception thrown by the loader reaches the requiring script as
// a Lua error with the exception's message.
using ModuleLoader = std::function<std::optional<ModuleSource>(const std::string& module)>;

}  // namespace engine::lua
