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
// Exposes the localization singleton to scripts: two loading methods, a lookup by id and two
// static values shared with the host. Both loading methods pass their script callback through one
// adapter, so the manager itself deals only in std::function.
std::function<void()> AsCallback(const engine::lua::LuaCallback<void()>& cb) {
  // An empty callback must become an empty function, because the manager tests if (cb) before
  // calling; a wrapping lambda would always pass that test.
  if (!cb) return {};
  // Captured by value, since the load completes in a later frame, when the reference passed in may
  // be gone.
  return [cb] { cb(); };
}
}  // namespace

// Instance is a getter, so registering the class does not create the manager. The static
// properties point at the manager's own variables: a script's write to curLanguage is what the
// next LoadLocalizedText uses to build its table key.
void RegisterLocalizationApi(engine::lua::Registry& registry) {
  registry.Class<LocalizationManager>("LocalizationManager")
      .StaticGetter("Instance", [] { return LocalizationManager::Instance(); })
      .Doc("the localization manager, made on first use")
      .Method("SwitchLanguage", [](LocalizationManager& m, const std::string& language,
                                   engine::lua::LuaCallback<void()> cb) { m.SwitchLanguage(language, AsCallback(cb)); })
      .Doc("makes the language current and loads its table, then cb; "
           "cb at once when it is current and a table is loaded")
      .Method("LoadLocalizedText",
              [](LocalizationManager& m, engine::lua::LuaCallback<void()> cb) { m.LoadLocalizedText(AsCallback(cb)); })
      .Doc("loads curLanguage's table (a later frame), refreshes registered texts, then cb; "
           "a bad table is logged and kept out")
      .Method("GetValue", [](LocalizationManager& m, std::optional<std::string> id) { return m.GetValue(id); })
      .Doc("the text of the id in the current table; \"\" for an unknown id, \"[Text ID IS NULL]\" for nil")
      .StaticProperty("Initialize", &LocalizationManager::Initialize)
      .Doc("false until the first table load has completed (loaded or not); never reset")
      .StaticProperty("curLanguage", &LocalizationManager::curLanguage)
      .Doc("the language whose table is loaded, \"ChineseSimplified\" at start; setting it loads nothing");
}

}  // namespace Common::Utils
