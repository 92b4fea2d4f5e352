// The text of the update-failure pop-up: a full disk has its own, everything else one text.
#pragma once

#include <string>

#include "engine/core/status.h"

namespace Game {

// LC_ERROR_LOADING_DISK_FULL when the failure's code is storage_full, else
// LC_ERROR_LOADING_FAIL_DOWNLOAD_FILE; a fixed English text when the text table has neither. The
// code decides, never the reason's wording.
std::string UpdateFailureText(const engine::Status& failure);

}  // namespace Game
