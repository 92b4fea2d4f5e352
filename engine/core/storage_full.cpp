// Full-disk reasons: the system's wording, and recognising it in a failure reason.
#include "engine/core/storage_full.h"

#include <cerrno>
#include <cstring>

namespace engine {

bool IsStorageFull(std::string_view reason) {
  for (int error : {ENOSPC, EDQUOT}) {
    if (reason.find(std::strerror(error)) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace engine
