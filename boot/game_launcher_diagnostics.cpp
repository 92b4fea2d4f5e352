// The launcher's diagnostic outside the update flow: the content system's catalog update check.
#include "boot/game_launcher.h"
#include "engine/content/content_system.h"
#include "engine/core/log.h"

namespace Game {

engine::Task GameLauncher::TestKeyed() {
  engine::ContentSystem& content = engine::ContentSystem::Instance();
  engine::LogInfo("CheckForCatalogUpdates");
  auto check_handle = content.CheckForCatalogUpdates(false);
  co_await engine::WaitFor(check_handle);
  if (check_handle.Status() != engine::OperationStatus::Succeeded) {
    // No count to give: a failed check is not "nothing to update".
    engine::LogError("CheckForCatalogUpdates failed: {0}", check_handle.Error());
    content.Release(check_handle);
    co_return;
  }
  const std::vector<std::string> catalogs = check_handle.Result();
  engine::LogInfo("need update catalog:{0}", catalogs.size());
  if (!catalogs.empty()) {
    engine::LogInfo("Update Start");
    auto update_handle = content.UpdateCatalogs(catalogs, false);
    co_await engine::WaitFor(update_handle);
    if (update_handle.Status() != engine::OperationStatus::Succeeded) engine::LogError("UpdateCatalogs failed: {0}", update_handle.Error());
    engine::LogInfo("Update Finish");
    content.Release(update_handle);
  }
  content.Release(check_handle);
}

}  // namespace Game
