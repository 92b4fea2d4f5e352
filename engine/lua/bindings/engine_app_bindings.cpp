// Script surface of the engine's frame and process facts: engine.Application, Time, Screen, Debug.
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/lua/bindings/engine_bindings.h"

namespace engine::lua::bindings {

namespace {

// Any script value as the text tostring gives it (a log message).
struct LogText {
  // Filled by Stack<LogText>::Get below, or built straight from a literal for Assert's default
  // message. By the time a binding sees it, the script value has already been turned into text.
  std::string text;
};

// The script types of the static-only classes.
struct DebugLog {};
// An empty type that only gives registry.Class a distinct C++ type to register under; the values
// scripts read from it come from engine::Screen.
struct SleepTimeout {};

// Shared by Log, LogWarning, LogError and Assert, which differ here only in the kind they pass.
void Write(engine::LogKind kind, const LogText& message) { engine::Log::Write(kind, message.text); }

// The value is checked before it is stored, so a rejected scale leaves the previous one in force.
void SetTimeScale(float scale) {
  // Both tests are needed: NaN and positive infinity are not below 0, so only isfinite stops them,
  // while -0.5 is finite and only the second test stops it. 0 passes both and freezes scaled time.
  if (!std::isfinite(scale) || scale < 0) {
    throw std::runtime_error(engine::Format("engine.Time.timeScale: {0} is not a time scale (0 or more)", scale));
  }
  ScriptEngine().time().timeScale = scale;
}

}  // namespace

}  // namespace engine::lua::bindings

namespace engine::lua {

// Reads through luaL_tolstring inside a protected call, so a failing __tostring becomes a
// conversion error instead of a Lua error jumping over the host's frames.
template <>
struct Stack<bindings::LogText> {
  // Leaves the Lua stack at the height it found: the function and its argument are pushed, the
  // call replaces both with one value, and that value is popped on success and failure alike.
  static bindings::LogText Get(lua_State* L, int idx) {
    // Must be asked before anything is pushed. With one argument on the stack and idx 2, pushing
    // ToText would put the function itself at index 2, and the missing argument would look
    // present.
    const bool none = lua_type(L, idx) == LUA_TNONE;
    // A relative index counts from the top, so -1 would mean ToText after the next push; the
    // absolute form keeps pointing at the argument.
    idx = lua_absindex(L, idx);
    lua_pushcfunction(L, &ToText);
    // lua_pushvalue needs an index that holds a value, so an absent argument is converted as nil
    // and gives the text "nil".
    if (none) lua_pushnil(L);
    else lua_pushvalue(L, idx);
    // Either outcome leaves exactly one value on top: the text on success, the error object on
    // failure. The code below reads both the same way and uses ok to tell them apart.
    const bool ok = lua_pcall(L, 1, 1, 0) == LUA_OK;
    // Stays in place only when __tostring raised something other than a string, such as a table; a
    // successful conversion yields a string and overwrites it.
    std::string result = "error object is not a string";
    if (lua_type(L, -1) == LUA_TSTRING) {
      std::size_t size = 0;
      const char* text = lua_tolstring(L, -1, &size);
      // Copies by length, so text with embedded zero bytes stays whole, and copies before the pop,
      // after which Lua may collect the string.
      result.assign(text, size);
    }
    lua_pop(L, 1);
    // Thrown only after the pop, so the error path leaves no stray value on the stack.
    if (!ok) throw ConversionError(result);
    return {std::move(result)};
  }
  static std::string Name(const Registry&) { return "any"; }
  // Declared only, so the script surface documents the parameter as "any" (a type without Push
  // reads as a host object); log texts are never pushed to scripts (a use fails to link).
  static void Push(lua_State* L, const bindings::LogText& text);

 private:
  // Runs under lua_pcall with the value at index 1. No C++ object with a destructor lives in this
  // frame, so a Lua error may leave it by a jump without skipping any cleanup.
  static int ToText(lua_State* L) {
    luaL_tolstring(L, 1, nullptr);
    return 1;
  }
};

}  // namespace engine::lua

namespace engine::lua::bindings {

// Looks the engine up on each call instead of keeping a reference, so the bindings follow
// whichever engine is current. The reference returned is meant for immediate use.
engine::Engine& ScriptEngine() {
  if (!engine::Engine::HasCurrent()) throw std::runtime_error("no engine is running");
  return engine::Engine::Current();
}

// The engine is reached inside the lambdas, not while registering, so the classes can be declared
// before any engine runs.
void RegisterEngineAppApi(engine::lua::Registry& registry) {
  using engine::ApplicationInfo;
  registry.Class<ApplicationInfo>("engine.Application")
      .StaticGetter("version", [] { return ScriptEngine().application().version; })
      .Doc("the application's version, from the build settings")
      .StaticGetter("identifier", [] { return ScriptEngine().application().identifier; })
      .Doc("the application's package identifier, from the build settings")
      .StaticGetter("platform", [] { return ScriptEngine().application().platform; })
      .Doc("the application platform: \"Linux\", \"Android\" or \"iOS\" (gameclient run --platform)")
      .StaticGetter("systemLanguage", [] { return ScriptEngine().application().systemLanguage; })
      .Doc("the system language's engine name (\"English\", \"ChineseSimplified\", ...; gameclient run --language)")
      .StaticGetter("persistentDataPath", [] { return ScriptEngine().application().persistentDataPath; })
      .Doc("the persistent data folder (gameclient run --data)")
      .Static("Quit", [](std::optional<int> code) { ScriptEngine().RequestQuit(code.value_or(0)); })
      .Doc("asks the runner to quit with the code (default 0) after this frame; "
           "the quit, disable and destroy hooks run first");

  // Only timeScale has a setter. With a runner dt of 0.02 and a timeScale of 0.5, deltaTime is
  // 0.01 while unscaledDeltaTime stays 0.02.
  registry.Class<engine::FrameTime>("engine.Time")
      .StaticGetter("deltaTime", [] { return ScriptEngine().time().deltaTime; })
      .Doc("seconds of the current frame, scaled: dt × timeScale")
      .StaticGetter("unscaledDeltaTime", [] { return ScriptEngine().time().unscaledDeltaTime; })
      .Doc("seconds of the current frame, unscaled (the runner's dt)")
      .StaticGetter("time", [] { return ScriptEngine().time().time; })
      .Doc("the sum of the scaled deltas of every frame so far")
      .StaticGetter("unscaledTime", [] { return ScriptEngine().time().unscaledTime; })
      .Doc("the sum of the unscaled deltas of every frame so far")
      .StaticGetter("fixedDeltaTime", [] { return ScriptEngine().time().fixedDeltaTime; })
      .Doc("seconds of one fixed step (0.02)")
      .StaticGetter("frameCount", [] { return ScriptEngine().time().frameCount; })
      .Doc("frames stepped so far; the current frame's number during a frame")
      .StaticProperty("timeScale", [] { return ScriptEngine().time().timeScale; }, &SetTimeScale)
      .Doc("the factor deltaTime and time advance by (1 at start, 0 freezes them); "
           "a negative or non-finite value is an error");

  // The sleepTimeout setter stores the number as given. Its two named settings are negative, so a
  // lower bound of 0, as timeScale has, would shut both out.
  registry.Class<engine::Screen>("engine.Screen")
      .StaticGetter("width", [] { return ScriptEngine().screen().width; })
      .Doc("the screen width in pixels (gameclient run --screen)")
      .StaticGetter("height", [] { return ScriptEngine().screen().height; })
      .Doc("the screen height in pixels (gameclient run --screen)")
      .StaticGetter("dpi", [] { return ScriptEngine().screen().dpi; })
      .Doc("the screen's dots per inch (326 unless the runner sets it)")
      .StaticGetter("safeArea", [] { return ScriptEngine().screen().safeArea; })
      .Doc("the safe area in pixels, origin at the lower left (gameclient run --safe-area; "
           "the whole screen by default)")
      .StaticProperty("sleepTimeout", [] { return ScriptEngine().screen().sleepTimeout; },
                      [](int timeout) { ScriptEngine().screen().sleepTimeout = timeout; })
      .Doc("seconds before the screen sleeps, or engine.SleepTimeout.NeverSleep / SystemSetting (the default); "
           "stored only");
  // These read constants and not the running engine, so they work even when none is running.
  registry.Class<SleepTimeout>("engine.SleepTimeout")
      .StaticGetter("NeverSleep", [] { return engine::Screen::kNeverSleep; })
      .Doc("the sleepTimeout value that keeps the screen on (-1)")
      .StaticGetter("SystemSetting", [] { return engine::Screen::kSystemSetting; })
      .Doc("the sleepTimeout value that leaves sleeping to the system settings (-2)");

  // The LogText parameters are converted before a lambda runs, so a value whose __tostring fails
  // raises an error and writes no line. For Assert this means the message is converted even when
  // the condition holds.
  registry.Class<DebugLog>("engine.Debug")
      .Static("Log", [](const LogText& message) { Write(engine::LogKind::Log, message); })
      .Doc("writes the value, as tostring gives it, as one plain log line")
      .Static("LogWarning", [](const LogText& message) { Write(engine::LogKind::Warning, message); })
      .Doc("writes the value, as tostring gives it, as one warning log line")
      .Static("LogError", [](const LogText& message) { Write(engine::LogKind::Error, message); })
      .Doc("writes the value, as tostring gives it, as one error log line")
      .Static("Assert", [](bool condition, std::optional<LogText> message) {
        // A failed assertion only writes a line; nothing is raised here, so the script goes on
        // after it.
        if (!condition) Write(engine::LogKind::Assert, message.value_or(LogText{"Assertion failed"}));
      })
      .Doc("when the condition is false or nil, writes an assert log line with the message (default \"Assertion "
           "failed\")");
}

}  // namespace engine::lua::bindings
