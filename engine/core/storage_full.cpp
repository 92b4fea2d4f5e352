// Full-disk reasons: the system's wording, and recognising it in a failure reason.
#include "engine/core/storage_full.h"

#include <cerrno>
#include <cstring>

namespace engine {

std::string OsErrorText(int error) { return std::strerror(error); }

bool IsStorageFull(std::string_view reason) {
  for (int error : {ENOSPC, EDQUOT}) {
    if (reason.find(OsErrorText(error)) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace engine
