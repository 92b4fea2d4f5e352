// A Lua environment bound to the framework's script surface, for tests of the host API.
#pragma once

#include <string>

#include "boot/boot_hooks.h"
#include "engine/lua/env.h"
#include "engine/lua/error.h"
#include "engine/lua/registry.h"
#include "script/host_api.h"

namespace luaapitest {

class HostApiLua {
 public:
  HostApiLua() {
    Game::InstallBootHooks();
    Common::Utils::RegisterHostApi(engine::lua::Registry::Default());
    env_.Bind(engine::lua::Registry::Default());
  }

  void Run(const std::string& code) { env_.DoString(code, "test"); }
  // tostring(expression).
  std::string Str(const std::string& expression) {
    return env_.DoString("return tostring(" + expression + ")", "probe").at(0).As<std::string>();
  }
  // The message of the error the code raises ("" when it raises none).
  std::string ErrorOf(const std::string& code) {
    try {
      env_.DoString(code, "test");
    } catch (const engine::lua::LuaError& e) {
      return e.message();
    }
    return "";
  }
  void Collect() { env_.DoString("collectgarbage() collectgarbage()", "gc"); }

  engine::lua::LuaEnv env_;
};

}  // namespace luaapitest
