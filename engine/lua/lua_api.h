// The Lua 5.3 C API (the C build of the interpreter), for every file of the bridge.
#pragma once

#include <lua.hpp>
