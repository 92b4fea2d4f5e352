// Ends a headless run whose update cannot go on, instead of letting it wait on a pop-up until the
// frame budget: a failed launcher step whose pop-up nobody will confirm (no --auto-confirm, or the
// pop-up could not be shown), or one that failed again after --update-retries retries.
#pragma once

#include <optional>
#include <string>

namespace gameclient {

class UpdateFailureWatch {
 public:
  // Observes the launcher for its lifetime.
  UpdateFailureWatch(bool autoConfirm, int retries);
  ~UpdateFailureWatch();
  UpdateFailureWatch(const UpdateFailureWatch&) = delete;
  UpdateFailureWatch& operator=(const UpdateFailureWatch&) = delete;

  // The one-line reason to end the run with, once the update cannot go on.
  const std::optional<std::string>& verdict() const { return verdict_; }

 private:
  bool auto_confirm_;
  int retries_;
  std::optional<std::string> verdict_;
};

}  // namespace gameclient
