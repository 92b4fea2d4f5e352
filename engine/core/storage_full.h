// Telling a full disk apart from other failures. Failure reasons travel as text (a request's error,
// an operation's error); every writer that meets an OS error puts the system's own wording of it
// in the reason, so a full disk or an exhausted quota can be recognised wherever the text arrives.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// True when the reason names a full disk (ENOSPC) or an exhausted quota (EDQUOT).
bool IsStorageFull(std::string_view reason);

}  // namespace engine
