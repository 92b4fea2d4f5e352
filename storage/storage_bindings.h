// Registers the storage helpers' script classes: FileHelper, TimeHelper (storage_bindings.cpp).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterStorageApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
