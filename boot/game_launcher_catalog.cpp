// The launcher's version and catalog steps: runtime settings, the server's minimum version, the
// catalog hash check against the cache, the catalog download and the catalog switch.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/build_settings.h"
#include "base/coroutine_controller.h"
#include "base/game_define.h"
#include "boot/game_launcher.h"
#include "boot/hint_view.h"
#include "boot/launcher_figures.h"
#include "boot/localization_manager.h"
#include "engine/content/bundle_cache.h"
#include "engine/content/content_system.h"
#include "engine/content/integrity.h"
#include "engine/content/package_files.h"
#include "engine/content/text_asset.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/temp_files.h"
#include "engine/services/system_services.h"
#include "engine/web/web_request.h"
#include "net/http_manager.h"
#include "resources/res_manager.h"
#include "storage/atomic_file.h"
#include "storage/file_helper.h"

namespace Game {

using Common::Utils::FileHelper;
using Common::Utils::HTTPManager;
using Common::Utils::ResManager;
namespace figures = LauncherFigures;

namespace {

// A hash as a file or a server holds it: surrounding blanks and line ends are not part of it.
std::string TrimmedHash(std::string text) {
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  return text;
}

// Whether a hash text is an MD5 as the catalog hash files hold it: 32 hex digits.
bool IsCatalogHash(const std::string& text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// MD5 of a file as 32 lower-case hex digits; "" when it cannot be read.
std::string Md5OfFile(const std::string& path) {
  std::optional<std::vector<std::uint8_t>> bytes = FileHelper::SafeReadAllBytes(path);
  return bytes ? engine::Md5Hex(*bytes) : std::string();
}

std::string DescribeRequest(const engine::WebRequest& request) {
  return engine::Format("{0} code {1}{2}", request.url(), request.responseCode(),
                        request.error().empty() ? std::string() : " " + request.error());
}
}  // namespace

engine::Task GameLauncher::LoadRuntimeData() {
  engine::OperationHandle data_handle = ResManager::Instance()->ALoadRuntimeData(this);
  co_await engine::WaitFor(data_handle);
  auto settings = data_handle.ResultAs<engine::RuntimeSettings>();
  engine::LogInfo("dataHandler Status->{0}", figures::StatusName(data_handle.Status()));
  engine::LogInfo("dataHandler Result->{0}",
                  settings ? engine::Format("contentVersion {0}, {1} catalog locations", settings->contentVersion,
                                            settings->catalogLocations.size())
                           : std::string());
  if (data_handle.Status() != engine::OperationStatus::Succeeded) {
    FailStep("LoadRuntimeData", data_handle.Failure(), [this] { return LoadRuntimeData(); });
    co_return;
  }
  CheckVersion(settings);
  co_await engine::NextFrame();
}

void GameLauncher::CheckVersion(std::shared_ptr<engine::RuntimeSettings> runTimeData) {
  ResManager* res = ResManager::Instance();
  const std::string version_url = figures::VersionUrlOf(res->AGetRemoteCatalogUrl(runTimeData.get()).value_or(""));
  const std::string cached_path = res->AGetCachedCatalogUrl(version_url);
  // The cached path from the content cache folder's name on.
  const std::string persistent = engine::Engine::Current().application().persistentDataPath + "/";
  const std::string relative = cached_path.rfind(persistent, 0) == 0 ? cached_path.substr(persistent.size()) : std::string();
  engine::LogInfo("checkHandler check version url->{0} path->{1}", version_url, relative);
  if (relative.empty()) {
    // No file of our own to download into: nothing to compare, the catalog check follows.
    StartStep(CheckCatalog(runTimeData));
    return;
  }
  const std::string target = persistent + relative;
  HTTPManager::Instance()->DownloadFile(version_url, target, [this, runTimeData, cached_path](engine::WebRequest& request) {
    engine::LogInfo("checkHandler download result->{0}", DescribeRequest(request));
    // A record that did not arrive whole (or could not be stored) is no record: the catalog check follows.
    if (request.responseCode() != 200 || request.IsNetworkError()) {
      engine::LogWarning("checkHandler: no server version record ({0}); the version check is skipped", DescribeRequest(request));
      StartStep(CheckCatalog(runTimeData));
      return;
    }
    VersionInfo::TarStr = FileHelper::SafeReadAllText(figures::VersionPathOf(cached_path));
    // A record without "min_ver" names no minimum: it counts as 0 and forces nothing.
    const std::string server = VersionInfo::SerVer().value_or("");
    engine::LogInfo("checkHandler server version->{0}", server);
    const std::string local = engine::Engine::Current().application().version;
    engine::LogInfo("checkHandler local version->{0}", local);
    const std::int64_t server_number = figures::VersionNumber(server);
    const std::int64_t local_number = figures::VersionNumber(local);
    engine::LogInfo("checkHandler server->{0} local->{1}", server_number, local_number);
    if (local_number < server_number) {
      HintView::Show("", LocalizationManager::Instance()->GetValue("LC_WORD_NEW_VERSION"), [] {
        const std::string page = StorePageFor(VersionInfo::Channel());
        if (!page.empty()) engine::SystemServices::Instance().OpenURL(page);
      });
      return;
    }
    StartStep(CheckCatalog(runTimeData));
  });
}

engine::Task GameLauncher::CheckCatalog(std::shared_ptr<engine::RuntimeSettings> runTimeData) {
  ResManager* res = ResManager::Instance();
  runtime_data_ = runTimeData;
  const std::string url = res->AGetRemoteCatalogUrl(runTimeData.get()).value_or("");
  engine::LogInfo("checkHandler check catalog url->{0}", url);
  engine::OperationHandle check_handle = res->CheckCatalog(url, this);
  co_await engine::WaitFor(check_handle);

  engine::LogInfo("checkHandler status->{0}", figures::StatusName(check_handle.Status()));
  const auto retry = [this, runTimeData] { return CheckCatalog(runTimeData); };
  if (check_handle.Status() != engine::OperationStatus::Succeeded) {
    FailStep("CheckCatalog", check_handle.Failure(), retry);
    co_return;
  }
  auto hash_asset = check_handle.ResultAs<engine::TextAsset>();
  const std::string remote_hash = TrimmedHash(hash_asset ? hash_asset->text() : std::string());
  const std::string cachePath = res->AGetCachedCatalogUrl(url);
  if (cachePath.empty()) {
    // Refused (logged): no cache file may be written for it.
    FailStep("CheckCatalog", "no cache file may be written for the catalog " + url, retry);
    co_return;
  }
  if (!IsCatalogHash(remote_hash)) {
    FailStep("CheckCatalog", "the catalog hash from " + url + " is not an MD5 (32 hex digits)", retry);
    co_return;
  }
  const std::string hash_path = figures::HashPathOf(cachePath);

  std::optional<std::string> cached_hash;
  engine::PackageFiles& package = engine::Engine::Current().packageFiles();
  if (FileHelper::FileExists(hash_path)) {
    cached_hash = FileHelper::SafeReadAllText(hash_path);
  } else if (auto builtin = package.ReadText(GameDefine::ASSET_CATALOG_HASH)) {
    cached_hash = *builtin;
    // The built-in catalog seeds the cache.
    if (!FileHelper::FileExists(cachePath) && !catalog_text_.empty()) {
      // A seed that cannot be written only means a download: the failure is logged by the writer.
      if (FileHelper::CheckFileDir(cachePath)) Common::Utils::AtomicFile::WriteAllText(cachePath, catalog_text_);
    }
  }
  if (cached_hash) cached_hash = TrimmedHash(*cached_hash);
  engine::LogInfo("checkHandler remoteHash->{0} cachedHash->{1}", remote_hash, cached_hash.value_or(""));

  if (!cached_hash || *cached_hash != remote_hash) {
    if (VersionInfo::ClearCache()) engine::BundleCache::Default().Clear();
    std::error_code error;
    if (!FileHelper::CheckFileDir(hash_path) || !Common::Utils::AtomicFile::WriteAllText(hash_path, remote_hash, &error)) {
      const std::string reason = "cannot write the catalog hash " + hash_path + ": " + (error ? error.message() : "its folder cannot be made");
      FailStep("CheckCatalog", error ? engine::Status::FromError(error, reason) : engine::Status(engine::StatusCode::io_error, reason), retry);
      co_return;
    }
    expected_catalog_hash_ = remote_hash;
    DownloadCatalogs(url, cachePath);
    co_await engine::NextFrame();
    co_return;
  }
  // The hash file vouches for the catalog only while the catalog's MD5 still matches it.
  if (Md5OfFile(cachePath) == *cached_hash) {
    co_await UpdateCatalogs(cachePath);
    co_return;
  }
  expected_catalog_hash_ = remote_hash;
  DownloadCatalogs(url, cachePath);
  co_await engine::NextFrame();
}

void GameLauncher::DownloadCatalogs(const std::string& url, const std::string& cachePath) {
  engine::LogInfo("downLoadHandler url->{0} path->{1}", url, cachePath);
  FileHelper::SafeDeleteFile(cachePath);
  // The catalog arrives under a temporary name and takes its own only once its MD5 is the server's:
  // a client killed between the download and the check never leaves an unverified catalog behind
  // (what a killed client leaves is swept as any abandoned temporary file).
  const std::string pending = engine::TempPathBeside(cachePath).string();
  HTTPManager::Instance()->DownloadFile(
      url, pending,
      [this, url, cachePath, pending, expected = expected_catalog_hash_](engine::WebRequest& request) {
        const auto retry = [this] { return CheckCatalog(runtime_data_); };
        if (request.responseCode() != 200 || request.IsNetworkError()) {
          FileHelper::SafeDeleteFile(pending);
          const engine::StatusCode code = request.failure().ok() ? engine::StatusCode::io_error : request.failure().code();
          FailStep("DownloadCatalogs", engine::Status(code, DescribeRequest(request)), retry);
          return;
        }
        // Nothing replaces the catalog in use unless it is the one the server's hash names.
        const std::string actual = Md5OfFile(pending);
        if (!expected.empty() && actual != expected) {
          FileHelper::SafeDeleteFile(pending);
          FailStep("DownloadCatalogs",
                   engine::Format("the catalog from {0} has MD5 {1}, not the server's hash {2}; it is discarded", url,
                                  actual.empty() ? "(unreadable)" : actual, expected),
                   retry);
          return;
        }
        std::error_code moved;
        std::filesystem::rename(pending, cachePath, moved);
        if (moved) {
          FileHelper::SafeDeleteFile(pending);
          FailStep("DownloadCatalogs",
                   engine::Status::FromError(moved, "cannot move the catalog into place at " + cachePath + ": " + moved.message()), retry);
          return;
        }
        StartStep(UpdateCatalogs(cachePath));
      },
      [this](float fraction, std::uint64_t, std::uint64_t) {
        engine::LogInfo("downLoadHandler percent->{0}", figures::General(fraction));
        const double percent = figures::PercentOf(fraction);
        SetProgress(static_cast<float>(percent));
        SetProgressText(LocalizationManager::Instance()->GetValue("LC_WORD_TEXT_VERIFY_RES") + figures::General(percent) + "%");
      });
}

engine::Task GameLauncher::UpdateCatalogs(std::string cachePath) {
  update_handler_ = ResManager::Instance()->UpdateCatalogs(cachePath, this);
  co_await engine::WaitFor(update_handler_);
  co_await CheckUpdateHandler();
}

}  // namespace Game
