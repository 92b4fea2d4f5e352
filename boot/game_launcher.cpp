// The launcher's entry points, its views, the server list, the content-system start and EnterGame.
#include "boot/game_launcher.h"

#include <filesystem>

#include "base/build_settings.h"
#include "base/coroutine_controller.h"
#include "base/game_define.h"
#include "boot/game_scheduler.h"
#include "boot/localization_manager.h"
#include "boot/update_view.h"
#include "engine/content/content_paths.h"
#include "engine/content/content_system.h"
#include "engine/core/engine_services.h"
#include "engine/content/package_files.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/web/web_request.h"
#include "net/aes.h"
#include "net/http_manager.h"
#include "platform/device_info.h"
#include "resources/keyed_assets_ex.h"
#include "resources/res_manager.h"
#include "script/script_manager.h"
#include "storage/file_helper.h"
#include "storage/type_registry.h"

namespace Game {

using Common::Utils::FileHelper;
using Common::Utils::HTTPManager;
using Common::Utils::ResManager;

void ServerListData::Register() {
  // The quoted names are the keys looked up in the server's JSON answer; renaming one without the
  // server breaks the decoding in GetDownloadServerUrl.
  Common::Utils::TypeRegistry::Register<ServerListData>("Game.ServerListData")
      .Field("update_server", &ServerListData::update_server)
      .Field("version", &ServerListData::version)
      .Field("update_servers", &ServerListData::update_servers);
}

void GameLauncher::Init() {
  ServerListData::Register();
  Common::Extend::KeyedAssetsEx::InstallTransformFunc();
  updater_ = BaseView::CreateView<UpdateView>();
  // UIObj is null when no view object could be found or made. Dropping the view then lets the flow
  // run without a display, because the methods that use updater_ test it first.
  if (!updater_->UIObj()) updater_.reset();
}

namespace {
bool offline = false;
}  // namespace

// CheckUpdate, CheckKeyed and ServerListFailed all decide by this one test, so a change here
// alters the route, the entry into the game and what counts as a failed server list.
bool GameLauncher::UpdateEnabled() {
  return VersionInfo::EnableUpdate() && !offline && !engine::ContentSystem::Instance().ServesSourceTree();
}

void GameLauncher::StartStep(engine::Task task) { Common::Utils::CoroutineController::StartGlobalTask(std::move(task)); }

void GameLauncher::Reset() {
  if (!updater_) return;
  updater_->Show();
  updater_->Reset();
}

void GameLauncher::Show() {
  if (updater_) updater_->Show();
}

void GameLauncher::Hide() {
  if (updater_) updater_->Hide();
}

void GameLauncher::SetProgress(float value) {
  if (updater_) updater_->SetProgress(value);
}

void GameLauncher::SetStatusText(const std::string& text) {
  if (updater_) updater_->SetStatusText(text);
}

void GameLauncher::SetProgressText(const std::string& text) {
  if (updater_) updater_->SetProgressText(text);
}

// A run's choice: it ends with any engine, so the next run is online unless it says otherwise.
void GameLauncher::SetOffline(bool on) {
  // The static initializer runs on the first call only, so repeated calls register a single
  // end-of-engine hook.
  static const bool forgotten_with_each_engine = (engine::EngineServices::EveryEngineEnd([] { offline = false; }), true);
  (void)forgotten_with_each_engine;
  offline = on;
}
bool GameLauncher::Offline() { return offline; }

// The order of the tests matters. Offline and source-tree runs must be caught before the empty
// base URL, or they would ask a server. An empty URL leads to CheckCDN even with updates off,
// because CheckKeyed, which follows it, starts the content system and then enters the game itself.
// The last two branches apply only when a base URL is already known, and they pass over
// CheckKeyed.
void GameLauncher::CheckUpdate() {
  Reset();
  if (offline || engine::ContentSystem::Instance().ServesSourceTree()) {
    // Nothing to ask a server for: the content is what the package (or the source tree) holds.
    engine::LogInfo("{0}: the server list and the update are skipped", offline ? "offline" : "development mode");
    StartStep(CheckKeyed());
  } else if (GameDefine::ASSETS_CDN_URL.empty()) {
    StartStep(CheckCDN());
  } else if (!UpdateEnabled()) {
    EnterGame(false);
  } else {
    StartStep(LoadRuntimeData());
  }
}

engine::Task GameLauncher::CheckCDN() {
  const std::string country = Plat::DeviceInfo::GetCountry();
  Common::Utils::StringMap args;
  args.Set("locale", VersionInfo::Locale());
  args.Set("device", VersionInfo::Device());
  args.Set("platform", VersionInfo::Platform());
  args.Set("country_id", country);
  engine::LogInfo("Request CDN with args: \nclientv->{0} \nplatform->{1} \nlocale->{2} \ncountry_id->{3} \nDevice->{4}\n",
                  VersionInfo::AppVer(), VersionInfo::Platform(), VersionInfo::Locale(), country, VersionInfo::Device());
  // Both are cleared so that a repeated check is not judged by the reason or the query of an
  // earlier one.
  server_list_failure_.clear();
  server_list_form_.reset();
  try {
    server_list_form_.emplace().Set("data", HTTPManager::Instance()->EncodeParams(args));
  } catch (const Common::Utils::AESError& e) {
    // Without cipher settings no server list can be asked: the content base stays as it is.
    engine::LogError("Request CDN: the parameters cannot be enciphered: {0}", e.what());
    server_list_failure_ = std::string("the server-list parameters cannot be enciphered: ") + e.what();
    // emplace() has already filled the optional when EncodeParams throws; without this reset an
    // empty query would be sent to the endpoints.
    server_list_form_.reset();
  }
  // The form is passed by value, so the stored one survives the moves along the endpoints and
  // RetryServerList can send it again.
  if (server_list_form_) co_await GetDownloadServerUrl(0, *server_list_form_);
  // The content system and the texts start either way: a failure pop-up needs its texts.
  co_await CheckKeyed();
}

engine::Task GameLauncher::RetryServerList() {
  server_list_failure_.clear();
  if (server_list_form_) co_await GetDownloadServerUrl(0, *server_list_form_);
  if (ServerListFailed()) {
    FailStep("CheckCDN", server_list_failure_, [this] { return RetryServerList(); });
    // The retry is this same step, so each further failure brings the pop-up back, with the longer
    // pause, until an endpoint names a content server.
    co_return;
  }
  // CheckKeyed stored this property while the base URL was still empty, so the address just found
  // has to be set again before the update reads content through it.
  engine::ContentSystem::Instance().SetRuntimeProperty("Game.GameDefine.ASSETS_CDN_URL", GameDefine::ASSETS_CDN_URL);
  co_await LoadRuntimeData();
}

bool GameLauncher::ServerListFailed() const {
  // An empty endpoint list is not a failure, since nothing was asked; nor is a missing URL while
  // updates are off, because the game is then entered with local content.
  return GameDefine::ASSETS_CDN_URL.empty() && !GameDefine::CDN().empty() && UpdateEnabled();
}

// Walks the endpoints by calling itself with the next index. With three endpoints, a refused or
// unreachable first one leads to index 1, and so on; index 3 ends the walk with the base URL
// unchanged and the last reason kept in server_list_failure_. An endpoint that does answer ends
// the walk, even if its answer is unusable.
engine::Task GameLauncher::GetDownloadServerUrl(std::size_t index, Common::Utils::StringMap form) {
  const std::vector<std::string>& endpoints = GameDefine::CDN();
  if (index >= endpoints.size()) co_return;
  // The answer chooses the server the scripts come from, so only a verified server may give it.
  if (!engine::IsSecureUrl(endpoints[index])) {
    server_list_failure_ = "refused server list " + endpoints[index] + ": server lists are asked over HTTPS only";
    engine::LogError("Refused server list {0}: server lists are asked over HTTPS only", endpoints[index]);
    co_await GetDownloadServerUrl(index + 1, std::move(form));
    co_return;
  }
  HTTPManager::HEADERS().Set("clientv", VersionInfo::AppVer());
  std::unique_ptr<engine::WebRequest> request = HTTPManager::Instance()->SendGet(endpoints[index], &HTTPManager::HEADERS(), form);
  request->Send();
  co_await engine::WaitFor(*request);
  if (request->IsHttpError() || request->IsNetworkError()) {
    server_list_failure_ = endpoints[index] + ": " + request->error();
    engine::LogError("{0}", request->error());
    co_await GetDownloadServerUrl(index + 1, std::move(form));
    co_return;
  }
  std::optional<ServerListData> data = HTTPManager::Instance()->DecodeResult<ServerListData>(*request);
  if (!data || data->update_servers.empty()) {
    // No servers: the base stays as it is.
    server_list_failure_ = endpoints[index] + (data ? " names no content server" : " gave an answer that does not decode");
    co_return;
  }
  const std::string& server = data->update_servers.front();
  // The endpoint's own HTTPS check does not cover the address it names, so that is checked
  // separately before it becomes the content base.
  if (!engine::IsSecureUrl(server)) {
    server_list_failure_ = "refused content server " + server + " named by " + endpoints[index] + ": content is fetched over HTTPS only";
    engine::LogError("Refused content server {0} named by {1}: content is fetched over HTTPS only", server, endpoints[index]);
    co_return;
  }
  GameDefine::ASSETS_CDN_URL = server;
}

// Starts the content system from what is on the device, then branches to the update or into the
// game. Every route needs it, offline ones included. As its own retry step it can run more than
// once, so each part must stand being repeated.
engine::Task GameLauncher::CheckKeyed() {
  engine::Engine& engine = engine::Engine::Current();
  engine::ContentSystem& content = engine::ContentSystem::Instance();
  engine::LogInfo("CDN URL->{0}", GameDefine::ASSETS_CDN_URL);
  const std::string local_catalog = content.RuntimePath() + "/catalog.json";
  engine::LogInfo("Load Local Catalog->{0}", FileHelper::FileExists(local_catalog) ? local_catalog : std::string("(none)"));
  // The packaged catalog wins over the one in the runtime folder. With neither present the text
  // stays as it was, empty on a first run, and is passed on below as "no catalog".
  if (auto text = engine.packageFiles().ReadText(GameDefine::ASSET_CATALOG_INFO)) {
    catalog_text_ = *text;
  } else if (FileHelper::FileExists(local_catalog)) {
    catalog_text_ = FileHelper::SafeReadAllText(local_catalog).value_or("");
  }
  try {
    ResManager::Instance()->GetAssetBundleMap(catalog_text_.empty() ? std::nullopt : std::optional<std::string>(catalog_text_));
    engine::LogInfo("Build Local AssetBundle Cache Success!");
  } catch (const std::exception& e) {
    // A catalog that cannot be mapped is only logged; the content system is still started.
    engine::LogError("{0}", e.what());
  }
  const std::string cache_folder = GameDefine::ASSET_CACHED_PATH();
  if (FileHelper::DirExists(cache_folder)) {
    bool has_catalog = false;
    std::error_code ec;
    // The error-code overloads end the scan on an unreadable folder instead of throwing out of the
    // task. One .json file is enough to keep all the hashes.
    for (std::filesystem::directory_iterator it(cache_folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code kind;
      has_catalog = has_catalog || (it->is_regular_file(kind) && it->path().extension() == ".json");
    }
    // Hashes without their catalogs would vouch for nothing.
    if (!has_catalog) FileHelper::SafeDeleteFiles(cache_folder, "*.hash");
  }
  engine::OperationHandle init = ResManager::Instance()->AutoUpdateInitializeAsync(this);
  co_await engine::WaitFor(init);
  if (init.Status() != engine::OperationStatus::Succeeded) {
    // The original code is carried into the new status because FailStep chooses its full-disk text
    // by it; only the message is extended.
    const engine::Status failure(init.Failure().code(), "the content system did not start: " + init.Error());
    FailStep("CheckKeyed", failure, [this] { return CheckKeyed(); });
    co_return;
  }

  Common::Extend::KeyedAssetsEx::Init();
  Common::Extend::KeyedAssetsEx::InstallTransformFunc();
  content.SetRuntimeProperty("Game.GameDefine.ASSETS_CDN_URL", GameDefine::ASSETS_CDN_URL);
  GameScheduler::Instance()->Reset();
  // This wait has no time limit: the flow stands here until the flag turns true. The status line
  // and the pop-ups below take their words from the localized texts.
  co_await engine::WaitUntil([] { return LocalizationManager::Initialize; });

  SetStatusText(LocalizationManager::Instance()->GetValue("LC_WORD_TEXT_CHECK_UPDATE"));
  if (UpdateEnabled()) {
    // A failed server list is reported here and not in CheckCDN, since only now are the texts for
    // the pop-up loaded.
    if (ServerListFailed()) {
      FailStep("CheckCDN", server_list_failure_, [this] { return RetryServerList(); });
      co_return;
    }
    co_await LoadRuntimeData();
  } else {
    // Offline and source-tree runs end here, as UpdateEnabled is false for them.
    EnterGame(false);
  }
}

void GameLauncher::EnterGame(bool /*realy*/) {
  // Entering the game ends the run of failures, so the next failed step waits the first, shortest
  // pause again.
  failures_ = 0;
  SetProgress(10);
  try {
    // Releasing by owner frees what was filed under the launcher; an exception is caught so that a
    // failed release cannot keep the player out of the game.
    ResManager::Instance()->AUnload(this);
  } catch (const std::exception& e) {
    engine::LogWarning("GameLauncher.EnterGame: releasing the launcher's content failed: {0}", e.what());
  }
  LocalizationManager::Instance()->LoadLocalizedText({});
  // Comes last, after the release and the request for the localized texts, because the restarted
  // scripts take over from here.
  Common::Utils::ScriptManager::Instance()->RestartLua();
}

std::string GameLauncher::StorePageFor(const std::string& channel) {
  const BuildSettings& settings = BuildSettings::Current();
  // The default page is a template filled with the application's identifier, whereas the "Tap"
  // page is used exactly as configured.
  if (channel == "Default") return engine::FormatContentTemplate(settings.store_page_default, engine::Engine::Current().application().identifier);
  if (channel == "Tap") return settings.store_page_tap;
  return {};
}

}  // namespace Game
