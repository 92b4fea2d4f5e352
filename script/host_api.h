// The script-visible host API: registers the framework's classes with the Lua bridge's registry.
// Each subsystem keeps its registration beside its classes (<folder>/<area>_bindings.cpp; the
// engine's under engine/lua/bindings/); RegisterHostApi calls them all. Layers above script add
// theirs with AddHostApiInstaller.
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

// A registration of a layer above script (boot's classes, say).
using HostApiInstaller = void (*)(engine::lua::Registry& registry);

// Registers every framework class scripts may reach, then each added installer, each once per
// registry.
void RegisterHostApi(engine::lua::Registry& registry);

// Adds an installer RegisterHostApi runs on every registry, including ones it already registered
// (at their next RegisterHostApi). Adding one twice adds it once.
void AddHostApiInstaller(HostApiInstaller installer);

// ScriptManager's script-facing members (script_bindings.cpp).
void RegisterScriptApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
