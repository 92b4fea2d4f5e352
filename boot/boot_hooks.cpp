// The hooks boot installs into the layers below it.
#include "boot/boot_hooks.h"

#include "boot/game_launcher.h"
#include "boot/localization_bindings.h"
#include "boot/localization_manager.h"
#include "boot/update_view.h"
#include "dialogue/dialogue_localization.h"
#include "net/device_facts.h"
#include "platform/device_info.h"
#include "script/host_api.h"
#include "script/script_manager.h"

namespace Game {

void InstallBootHooks() {
  Common::Utils::AddHostApiInstaller(&Common::Utils::RegisterLocalizationApi);
  Common::Utils::SetDeviceFactsProvider([] {
    return Common::Utils::DeviceFacts{Plat::DeviceInfo::GetAppBundleIdentifier(), Plat::DeviceInfo::GetResVersion(),
                                      Plat::DeviceInfo::GetAppVersion()};
  });
  // The launcher's view shows the progress; one is made when none is there yet.
  Common::Utils::ScriptManager::SetProgressSink([](float value) {
    if (auto view = GameLauncher::Instance()->updater()) view->SetProgress(value);
  });
  // Phone-chat statements take their texts from the game's localized text table.
  Common::Utils::SetDialogueTextLookup([](const std::string& textID) { return LocalizationManager::Instance()->GetValue(textID); });
}

}  // namespace Game
