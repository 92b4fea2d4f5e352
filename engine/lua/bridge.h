// The Lua runtime and host-object bridge, all in one include: environments (env.h), the registry of
// host classes (registry.h), conversions (stack.h, record.h, math_records.h, host_object.h,
// function.h, table.h, value.h), events (host_event.h), errors (error.h) and native modules
// (modules.h). See engine/lua/README.md for the script-side conventions.
#pragma once

#include "engine/lua/env.h"
#include "engine/lua/error.h"
#include "engine/lua/function.h"
#include "engine/lua/host_event.h"
#include "engine/lua/host_object.h"
#include "engine/lua/math_records.h"
#include "engine/lua/modules.h"
#include "engine/lua/record.h"
#include "engine/lua/registry.h"
#include "engine/lua/stack.h"
#include "engine/lua/table.h"
#include "engine/lua/value.h"
