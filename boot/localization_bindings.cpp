// Script surface of the interface texts: LocalizationManager.
#include "boot/localization_bindings.h"

#include <functional>
#include <optional>
#include <string>

#include "boot/localization_manager.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/function.h"
#include "engine/lua/registry.h"

namespace Common::Utils {

namespace {
std::function<void()> AsCallback(const engine::lua::LuaCallback<void()>& cb) {
  if (!cb) return {};
  return [cb] { cb(); };
}
}  // namespace

void RegisterLocalizationApi(engine::lua::Registry& registry) {
  registry.Class<LocalizationManager>("LocalizationManager")
      .StaticGetter("Instance", [] { return LocalizationManager::Instance(); })
      .Method("SwitchLanguage", [](LocalizationManager& m, const std::string& language,
                                   engine::lua::LuaCallback<void()> cb) { m.SwitchLanguage(language, AsCallback(cb)); })
      .Method("LoadLocalizedText",
              [](LocalizationManager& m, engine::lua::LuaCallback<void()> cb) { m.LoadLocalizedText(AsCallback(cb)); })
      .Method("GetValue", [](LocalizationManager& m, std::optional<std::string> id) { return m.GetValue(id); })
      .StaticProperty("Initialize", &LocalizationManager::Initialize)
      .StaticProperty("curLanguage", &LocalizationManager::curLanguage);
}

}  // namespace Common::Utils
