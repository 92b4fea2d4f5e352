// NativeWapper<T>: the shared shape of the components that receive a native side's messages on the
// global object "UGlobalGameObject" and pass them to the scripts as one event.
#pragma once

#include <string>

#include "base/u_global_singleton.h"
#include "engine/core/log.h"
#include "engine/lua/value.h"
#include "base/script_events.h"

namespace Game::Plat {

// T names, as constexpr texts: kMessageMethod (the method the native side calls), kEventName (the
// script event) and kInitLine (the log line of InitWapper).
template <typename T>
class NativeWapper : public Common::Template::UGlobalSingleton<T> {
 public:
  // Writes T::kInitLine to the log.
  void InitWapper() { engine::LogInfo("{0}", T::kInitLine); }

 protected:
  // Sends T::kEventName with the message to the scripts (script_events.h).
  void ForwardToScripts(const std::string& message) {
    Common::Utils::SendScriptEvent({engine::lua::LuaValue(T::kEventName), engine::lua::LuaValue(message)});
  }

  void Init() override {
    this->RegisterMessage(T::kMessageMethod, [this](const std::string& message) { ForwardToScripts(message); });
  }
};

}  // namespace Game::Plat
