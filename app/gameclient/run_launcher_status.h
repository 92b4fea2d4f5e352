// The launcher's progress figures for the live status line of gameclient run.
#pragma once

#include <optional>

#include "app/gameclient/status_line.h"

namespace gameclient {

// The status text, progress text and bar of the launcher's progress view while the view is active
// (its elements are active in the scene); none when there is no launcher, no view, or it is hidden
// or closed. Looks only: never creates the launcher or its view.
std::optional<StatusFigures> LauncherStatus();

}  // namespace gameclient
