// The launcher's failed steps: the reason in the log, the update-failure pop-up (telling a full disk
// apart from everything else), and the retry of the failed step after a pause that grows with each
// consecutive failure, so a pop-up confirmed at once (by a player or a bot) never spins.
#include <algorithm>
#include <functional>

#include "boot/game_launcher.h"
#include "boot/hint_view.h"
#include "boot/update_failure_text.h"
#include "engine/core/log.h"

namespace Game {

namespace {
std::function<void(const GameLauncher::UpdateFailure&)>& FailureObserver() {
  static std::function<void(const GameLauncher::UpdateFailure&)> observer;
  return observer;
}
}  // namespace

void GameLauncher::SetFailureObserver(std::function<void(const UpdateFailure&)> observer) {
  FailureObserver() = std::move(observer);
}

double GameLauncher::RetryDelaySeconds(int failures) {
  double delay = kFirstRetryDelay;
  for (int i = 1; i < failures && delay < kLongestRetryDelay; ++i) delay *= 2;
  return std::min(delay, kLongestRetryDelay);
}

void GameLauncher::FailStep(const std::string& step, const std::string& reason, RetryStep retry) {
  FailStep(step, engine::Status(engine::StatusCode::io_error, reason), std::move(retry));
}

void GameLauncher::FailStep(const std::string& step, const engine::Status& failure, RetryStep retry) {
  ++failures_;
  const std::string& reason = failure.message();
  engine::LogError("Update step {0} failed: {1}", step, reason.empty() ? "no reason given" : reason);
  std::shared_ptr<HintView> view =
      HintView::Show("", UpdateFailureText(failure), [this, step, retry = std::move(retry)] { StartStep(RetryAfterPause(step, retry)); });
  const bool shown = view && view->UIObj();
  if (!shown) engine::LogError("Update step {0}: the failure pop-up cannot be shown (its template is missing); nothing can retry", step);
  if (FailureObserver()) FailureObserver()(UpdateFailure{step, reason, failures_, shown});
}

engine::Task GameLauncher::RetryAfterPause(std::string step, RetryStep retry) {
  const double delay = RetryDelaySeconds(failures_);
  engine::LogInfo("Retrying {0} in {1} s", step, delay);
  co_await engine::WaitForSeconds(static_cast<float>(delay));
  co_await retry();
}

}  // namespace Game
