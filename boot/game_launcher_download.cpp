// The launcher's download steps: the cull of missing bundles, the size query, the confirmation, the
// download through the content system or the download manager with progress, and the retry pop-up.
#include "base/game_define.h"
#include "boot/game_launcher.h"
#include "boot/hint_view.h"
#include "boot/launcher_figures.h"
#include "boot/localization_manager.h"
#include "engine/content/bundle_request_options.h"
#include "engine/content/content_system.h"
#include "engine/core/log.h"
#include "net/downloader.h"
#include "resources/keyed_assets_ex.h"
#include "resources/res_manager.h"

namespace Game {

using Common::Utils::ResManager;
namespace figures = LauncherFigures;

// Turns the finished catalog update in update_handler_ into a list of missing bundles and passes
// it to the size step. It runs after UpdateCatalogs, again after each successful download, and as
// the retry of a failed size query or download. Those later passes read the same stored handle, so
// the catalog isn't updated again. The cycle ends when a size step finds nothing left to fetch and
// enters the game.
engine::Task GameLauncher::CheckUpdateHandler() {
  engine::LogInfo("updateHandler Status->{0}", figures::StatusName(update_handler_.Status()));
  if (update_handler_.Status() != engine::OperationStatus::Succeeded) {
    // The catalog check comes first again: the server may have published a mended catalog.
    FailStep("UpdateCatalogs", update_handler_.Failure(), [this] { return CheckCatalog(runtime_data_); });
    co_return;
  }
  auto map = update_handler_.ResultAs<engine::ResourceLocationMap>();
  engine::LogInfo("updateHandler Result->{0}", map ? engine::Format("{0} ({1} keys)", map->LocatorId(), map->Locations().size()) : "");
  std::vector<engine::ResourceLocationPtr> keyList;
  // One cull yields two forms of the result: the returned keys for the content system, and
  // keyList, filled in place, for the download manager. Without a map the cull gets a null
  // pointer.
  std::vector<engine::ContentKey> keys = ResManager::Instance()->CullAndConvertValidKeyList(map ? &map->Locations() : nullptr, keyList);
  if (VersionInfo::CustomDownloader()) {
    co_await GetDownloadSize(std::move(keyList));
  } else {
    co_await GetDownloadSize(std::move(keys));
  }
}

// The content system path: the total comes from an asynchronous query, which can fail. Taking keys
// by value keeps them alive in the coroutine across the waits.
engine::Task GameLauncher::GetDownloadSize(std::vector<engine::ContentKey> keys) {
  engine::OperationHandle size_handle = ResManager::Instance()->GetDownloadSizeAsync(keys, this);
  co_await engine::WaitFor(size_handle);
  engine::LogInfo("sizeHadler Status->{0}", figures::StatusName(size_handle.Status()));
  if (size_handle.Status() != engine::OperationStatus::Succeeded) {
    FailStep("GetDownloadSize", size_handle.Failure(), [this] { return CheckUpdateHandler(); });
    co_return;
  }
  const double size = static_cast<double>(size_handle.ResultAs<std::int64_t>());
  engine::LogInfo("sizeHadler Result->{0}", figures::General(size));
  if (size <= 0) {
    EnterGame(false);
  } else {
    // The lambda holds its own copies of keys and size because this coroutine can finish long
    // before the player confirms. The download then starts as a step of its own.
    ShowConfirmation(size, [this, keys, size] { StartStep(DownloadFiles(keys, size)); });
  }
  co_await engine::NextFrame();
}

// The download manager path: the total is added up here from each location's bundle options, with
// no query that could fail. Null locations and those without options add nothing.
engine::Task GameLauncher::GetDownloadSize(std::vector<engine::ResourceLocationPtr> keyList) {
  double size = 0;
  for (const engine::ResourceLocationPtr& location : keyList) {
    if (const engine::BundleRequestOptions* options = location ? engine::BundleOptionsOf(*location) : nullptr) {
      size += static_cast<double>(options->bundleSize);
    }
  }
  // Stopping here on a zero total also means DownloadFiles is never started with a total it can't
  // divide by.
  if (size <= 0) {
    EnterGame(false);
    co_await engine::NextFrame();
    co_return;
  }
  co_await engine::NextFrame();
  ShowConfirmation(size, [this, keyList, size] { StartStep(DownloadFiles(keyList, size)); });
  co_await engine::NextFrame();
}

// Only shows the pop-up and returns; the download callback runs from the pop-up's own callback.
void GameLauncher::ShowConfirmation(double size, std::function<void()> download) {
  LocalizationManager* texts = LocalizationManager::Instance();
  const std::string version = engine::Format("{0}({1})", VersionInfo::AppVer(), VersionInfo::ResVer());
  const std::string content = engine::FormatContentTemplate(texts->GetValue("LC_WORD_UPDATE_NEW_CONTENT"), version, figures::Megabytes(size) + "MB");
  HintView::Show(texts->GetValue("LC_WORD_OPTIONAL_UPDATE_POP_TITLE"), content, [size, download = std::move(download)] {
    engine::LogInfo("file download total size->{0}", figures::General(size));
    download();
  });
}

// Expects percent on a scale of 0 to 100, not as a fraction; both byte counts are shown in
// megabytes.
void GameLauncher::ShowDownloadProgress(double doneBytes, double totalSize, double percent) {
  SetProgress(static_cast<float>(percent));
  const std::string figures_text =
      engine::Format("{0}/{1}MB({2}%)", figures::Megabytes(doneBytes), figures::Megabytes(totalSize), figures::General(percent));
  SetProgressText(engine::FormatContentTemplate(LocalizationManager::Instance()->GetValue("LC_WORD_UPDATE_NEW_PREGRESS_RATE"), figures_text));
}

void GameLauncher::ShowDownloadFailure(const engine::Status& failure) {
  engine::LogInfo("downloadHadler DownloadFiles Error!");
  // The retry re-culls from the catalog already loaded: only what is still missing is fetched.
  FailStep("DownloadFiles", failure, [this] { return CheckUpdateHandler(); });
}

engine::Task GameLauncher::DownloadFiles(std::vector<engine::ContentKey> keys, double totalSize) {
  engine::OperationHandle download_handle = ResManager::Instance()->DownloadDependenciesAsync(keys, this);
  // Progress is measured from where the operation already stands, so the bar starts at zero. With
  // a total of 200 and 0.5 complete at the start, start and remaining are both 100; at 0.75 the
  // fraction is (150 - 100) / 100 = 0.5.
  const double start = totalSize * download_handle.PercentComplete();
  const double remaining = totalSize - start;
  while (!download_handle.IsDone() && download_handle.PercentComplete() < 1.0f) {
    const double fraction = remaining > 0 ? ((totalSize * download_handle.PercentComplete()) - start) / remaining : 0.0;
    const double b = figures::PercentOf(fraction);
    ShowDownloadProgress(b * totalSize / 100.0, totalSize, b);
    co_await engine::NextFrame();
  }
  // Percent complete can reach 1 a frame before the operation reports its outcome.
  co_await engine::WaitFor(download_handle);
  ShowDownloadProgress(totalSize, totalSize, 100);
  engine::LogInfo("downloadHadler Status->{0}", figures::StatusName(download_handle.Status()));
  if (download_handle.Status() == engine::OperationStatus::Succeeded) {
    // Success isn't taken as the end: the cull runs again, and anything still missing leads to
    // another confirmation.
    co_await CheckUpdateHandler();
  } else {
    ShowDownloadFailure(download_handle.Failure());
  }
}

engine::Task GameLauncher::DownloadFiles(std::vector<engine::ResourceLocationPtr> keyList, double totalSize) {
  std::vector<std::shared_ptr<Common::Utils::DownloadItem>> items;
  for (const engine::ResourceLocationPtr& location : keyList) {
    const engine::BundleRequestOptions* options = location ? engine::BundleOptionsOf(*location) : nullptr;
    // Skips the same locations that the size sum left out, so totalSize matches the items queued.
    if (!options) continue;
    items.push_back(std::make_shared<Common::Utils::DownloadItem>(Common::Extend::KeyedAssetsEx::TransformFunc(*location), "",
                                                                  options->hash, options->crc,
                                                                  static_cast<std::uint64_t>(options->bundleSize)));
  }
  Common::Utils::DownloadResult batch = Common::Utils::Downloader::CreateDownload(items);
  // Polls the batch once per frame; the wait at the end of the loop gives control back to the
  // engine between polls.
  while (true) {
    if (batch.IsDone()) {
      if (!batch.IsSuccess()) {
        ShowDownloadFailure(batch.Failure());
        co_return;
      }
      ShowDownloadProgress(totalSize, totalSize, 100);
      co_await CheckUpdateHandler();
      co_return;
    }
    const double b = static_cast<double>(batch.CurrentSize());
    // The divisor is above zero because GetDownloadSize enters the game otherwise. For example, 30
    // of 120 bytes gives a fraction of 0.25.
    ShowDownloadProgress(b, totalSize, figures::PercentOf(b / totalSize));
    co_await engine::NextFrame();
  }
}

}  // namespace Game
