// GameLauncher: the update launcher. At every start it asks the server list for the content server,
// checks the application's version against the server's minimum, checks the cached content catalog
// against the server's hash, loads the newest catalog, works out which bundles are still missing,
// asks the player to confirm their size, downloads them with a progress view, and enters the game.
//
// Flow (each step a task on CoroutineController; "start" hands over without waiting):
//   CheckUpdate ─ no content base URL ─> CheckCDN ─> GetDownloadServerUrl(0..n) ─> CheckKeyed
//               ─ update off ─> EnterGame          CheckKeyed ─ update on ─> LoadRuntimeData
//               ─ else ─> LoadRuntimeData ─> CheckVersion ─ server minimum above ours ─> store pop-up
//                                                         ─ else ─> CheckCatalog ─> [DownloadCatalogs]
//   ─> UpdateCatalogs ─> CheckUpdateHandler ─> GetDownloadSize ─ 0 ─> EnterGame
//                                           ─ > 0 ─> confirm pop-up ─> DownloadFiles ─ ok ─> CheckUpdateHandler
//                                                                                    ─ failed ─> retry pop-up
// A step that fails (no server list answered, runtime settings, catalog hash, catalog, catalog
// update, size, download) logs why and shows the update-failure pop-up; its confirm repeats the
// failed step after a pause that doubles with each failure (1 s up to 30 s of game time).
// The version record is the exception: without it the catalog check follows, as before.
// Every content operation is filed under the launcher; EnterGame releases them all.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/u_global_singleton.h"
#include "engine/content/content_system.h"
#include "engine/content/operation_handle.h"
#include "engine/content/resource_location.h"
#include "engine/core/task.h"
#include "storage/ordered_map.h"

namespace engine {
class RuntimeSettings;
}

namespace Game {

class UpdateView;

// The decoded server-list answer; only update_servers is read (its first entry is the content base URL).
struct ServerListData {
  std::string update_server;
  std::string version;
  std::vector<std::string> update_servers;
  // Makes the record known to the JSON reader (once per process is enough; repeating is harmless).
  static void Register();
};

class GameLauncher : public Common::Template::UGlobalSingleton<GameLauncher> {
  ENGINE_COMPONENT("Game.GameLauncher")

 public:
  // Starts the flow (see above). Offline, or over a content source tree, the server list and the
  // update are skipped with one log line and the game is entered with the content at hand.
  void CheckUpdate();
  // Offline for the current run: forgotten when its engine ends.
  static void SetOffline(bool on);
  static bool Offline();
  // Releases everything filed under the launcher, loads the localized texts and restarts the scripts.
  // The argument is not used.
  void EnterGame(bool realy);
  // Shows the progress view and clears it.
  void Reset();
  void Show();
  void Hide();
  // Registers ServerListData for decoding, installs the content system's address transform and
  // creates the progress view.
  void Init() override;

  // The progress view (none when its template is missing).
  const std::shared_ptr<UpdateView>& updater() const { return updater_; }
  // The built-in catalog's text, read at the start of the content check.
  const std::string& catalogText() const { return catalog_text_; }
  const engine::OperationHandle& updateHandler() const { return update_handler_; }

  // ---- The steps (tasks unless noted); public so tools and tests can drive a single step ----
  engine::Task CheckCDN();
  engine::Task GetDownloadServerUrl(std::size_t index, Common::Utils::OrderedMap<std::string> form);
  engine::Task CheckKeyed();
  engine::Task LoadRuntimeData();
  void CheckVersion(std::shared_ptr<engine::RuntimeSettings> runTimeData);
  engine::Task CheckCatalog(std::shared_ptr<engine::RuntimeSettings> runTimeData);
  void DownloadCatalogs(const std::string& url, const std::string& cachePath);
  engine::Task UpdateCatalogs(std::string cachePath);
  engine::Task CheckUpdateHandler();
  engine::Task GetDownloadSize(std::vector<engine::ContentKey> keys);
  engine::Task GetDownloadSize(std::vector<engine::ResourceLocationPtr> keyList);
  engine::Task DownloadFiles(std::vector<engine::ContentKey> keys, double totalSize);
  engine::Task DownloadFiles(std::vector<engine::ResourceLocationPtr> keyList, double totalSize);
  // Diagnostic outside the flow: logs how many loaded catalogs the server has newer versions of, and updates them.
  engine::Task TestKeyed();

  // The address the forced-update pop-up opens for a channel ("Default": the Android store page of
  // the package, "Tap": the second store's page); empty for other channels.
  static std::string StorePageFor(const std::string& channel);

  // A failed step, as the failure observer is told of it.
  struct UpdateFailure {
    std::string step;
    std::string reason;
    int failures = 0;        // failed steps since the game was last entered, this one included
    bool popUpShown = false;  // false when the pop-up template is missing: nothing can retry
  };
  // Told of every failed step after its pop-up was (or could not be) shown; runners end a headless
  // run on it. An empty function removes the observer.
  static void SetFailureObserver(std::function<void(const UpdateFailure&)> observer);

  // The pause before the retry after `failures` failed steps in a row: 1 s, doubling, at most 30 s.
  static double RetryDelaySeconds(int failures);
  static constexpr double kFirstRetryDelay = 1;
  static constexpr double kLongestRetryDelay = 30;

 private:
  // Whether the content update runs: the version record's switch, and never while the content
  // system serves a source tree directly (development).
  static bool UpdateEnabled();
  void StartStep(engine::Task task);
  void SetProgress(float value);
  void SetStatusText(const std::string& text);
  void SetProgressText(const std::string& text);
  // The download progress text: "{0}/{1}MB({2}%)" inside LC_WORD_UPDATE_NEW_PREGRESS_RATE.
  void ShowDownloadProgress(double doneBytes, double totalSize, double percent);
  void ShowConfirmation(double size, std::function<void()> download);
  void ShowDownloadFailure(const engine::Status& failure);
  // A failed step: logs "Update step <step> failed: <reason>" and shows the update-failure pop-up
  // (its full-disk text when the failure's code is storage_full), whose confirm runs `retry` after
  // RetryDelaySeconds.
  using RetryStep = std::function<engine::Task()>;
  void FailStep(const std::string& step, const engine::Status& failure, RetryStep retry);
  // The same for a failure that has no code of its own (never a full disk).
  void FailStep(const std::string& step, const std::string& reason, RetryStep retry);
  engine::Task RetryAfterPause(std::string step, RetryStep retry);
  // Whether a content base URL is needed and none was found although server lists were asked.
  bool ServerListFailed() const;
  // The retry of a failed server list: the endpoints again, then the update from the runtime settings.
  engine::Task RetryServerList();

  std::shared_ptr<UpdateView> updater_;
  std::string catalog_text_;
  engine::OperationHandle update_handler_;
  int failures_ = 0;                // failed steps since the game was last entered
  std::string server_list_failure_;   // why the last server-list endpoint gave no content server
  std::optional<Common::Utils::OrderedMap<std::string>> server_list_form_;  // the server-list query, for retries
  std::string expected_catalog_hash_;  // the remote hash the catalog being downloaded must have
  std::shared_ptr<engine::RuntimeSettings> runtime_data_;  // of the last catalog check, for its retry
};

}  // namespace Game
