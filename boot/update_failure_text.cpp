// Choosing the update-failure pop-up's text from the failure's code.
#include "boot/update_failure_text.h"

#include "boot/localization_manager.h"

namespace Game {

namespace {
// Shown when the text table has neither failure text (it did not load, or lacks both ids).
constexpr const char* kFallbackFailureText = "Update failed. Tap to retry.";
}  // namespace

std::string UpdateFailureText(const engine::Status& failure) {
  LocalizationManager* texts = LocalizationManager::Instance();
  std::string content;
  if (failure.code() == engine::StatusCode::storage_full) content = texts->GetValue("LC_ERROR_LOADING_DISK_FULL");
  if (content.empty()) content = texts->GetValue("LC_ERROR_LOADING_FAIL_DOWNLOAD_FILE");
  if (content.empty()) content = kFallbackFailureText;
  return content;
}

}  // namespace Game
