// The launcher's diagnostic outside the update flow: the content system's catalog update check.
#include "boot/game_launcher.h"
#include "engine/content/content_system.h"
#include "engine/core/log.h"

namespace Game {

engine::Task GameLauncher::TestKeyed() {
  engine::ContentSystem& content = engine::ContentSystem::Instance();
  engine::LogInfo("CheckForCatalogUpdates");
  auto checkHandle = content.CheckForCatalogUpdates(false);
  co_await engine::WaitFor(checkHandle);
  if (checkHandle.Status() != engine::OperationStatus::Succeeded) {
    // No count to give: a failed check is not "nothing to update".
    engine::LogError("CheckForCatalogUpdates failed: {0}", checkHandle.Error());
    content.Release(checkHandle);
    co_return;
  }
  const std::vector<std::string> catalogs = checkHandle.Result();
  engine::LogInfo("need update catalog:{0}", catalogs.size());
  if (!catalogs.empty()) {
    engine::LogInfo("Update Start");
    auto updateHandle = content.UpdateCatalogs(catalogs, false);
    co_await engine::WaitFor(updateHandle);
    if (updateHandle.Status() != engine::OperationStatus::Succeeded) engine::LogError("UpdateCatalogs failed: {0}", updateHandle.Error());
    engine::LogInfo("Update Finish");
    content.Release(updateHandle);
  }
  content.Release(checkHandle);
}

}  // namespace Game
