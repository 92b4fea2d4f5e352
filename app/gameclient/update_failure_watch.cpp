// The launcher's failed steps, as a headless run judges them.
#include "app/gameclient/update_failure_watch.h"

#include "boot/game_launcher.h"

namespace gameclient {

// Installs a launcher observer that stores a verdict at the first failure the run cannot get past;
// later failures leave it unchanged. The callback captures this object, so the destructor replaces
// it with an empty one.
UpdateFailureWatch::UpdateFailureWatch(bool autoConfirm, int retries) : auto_confirm_(autoConfirm), retries_(retries) {
  Game::GameLauncher::SetFailureObserver([this](const Game::GameLauncher::UpdateFailure& failure) {
    if (verdict_) return;
    // With retries_ at 2, failures counted 1 and 2 may pass, and 3 is too many.
    const bool retried_enough = failure.failures > retries_;
    if (failure.popUpShown && auto_confirm_ && !retried_enough) return;
    std::string why = "the update failed at " + failure.step + ": " + failure.reason;
    if (!failure.popUpShown) {
      why += " (the failure pop-up cannot be shown)";
    } else if (auto_confirm_) {
      why += " (after " + std::to_string(retries_) + (retries_ == 1 ? " retry)" : " retries)");
    }
    verdict_ = why;
  });
}

UpdateFailureWatch::~UpdateFailureWatch() { Game::GameLauncher::SetFailureObserver({}); }

}  // namespace gameclient
