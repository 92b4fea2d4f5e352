// Registers LocalizationManager's script class (localization_bindings.cpp).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterLocalizationApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
