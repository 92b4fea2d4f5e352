// Telling a full disk apart from other system errors: the one test every writer's error goes
// through (Status::FromError), so all of them agree on what a full disk is.
#pragma once

#include <system_error>

namespace engine {

// True when the error is a full disk (ENOSPC) or an exhausted quota (EDQUOT).
bool IsStorageFull(const std::error_code& error);

}  // namespace engine
