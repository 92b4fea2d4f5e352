// Registers the storage helpers' script classes: FileHelper, TimeHelper (storage_bindings.cpp).
#pragma once

#include "engine/lua/registry_fwd.h"

namespace Common::Utils { void RegisterStorageApi(engine::lua::Registry& registry); }
