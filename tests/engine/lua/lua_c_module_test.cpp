// A compiled Lua module from the system's cpath: it calls the Lua API of the interpreter linked
// into this program, which the program therefore exports (the interpreter is linked statically).
#include <gtest/gtest.h>

#include <string>

#include "engine/lua/env.h"

namespace {

TEST(LuaCModule, SystemModuleLoadsAndRunsAgainstTheLinkedInterpreter) {
  engine::lua::LuaEnv::Options options;
  options.systemPaths = true;
  engine::lua::LuaEnv env(options);
  // lua-lpeg (an install-deps package) ships lpeg.so; loadlib opens it past the embedded lpeg in
  // package.preload.
  const auto result = env.DoString(R"(
    local path = package.searchpath('lpeg', package.cpath)
    if not path then return 'lpeg.so is not on the default cpath' end
    local open, problem = package.loadlib(path, 'luaopen_lpeg')
    if not open then return 'loadlib: ' .. problem end
    local lpeg = open()
    return lpeg.match(lpeg.C(lpeg.R('az') ^ 1), 'module42')
  )", "c_module");
  EXPECT_EQ(result[0].As<std::string>(), "module");
}

}  // namespace
