// Full-disk errors: a full device or an exhausted quota, whichever category reports them.
#include "engine/core/storage_full.h"

#include <cerrno>

namespace engine {

bool IsStorageFull(const std::error_code& error) {
  const std::error_condition condition = error.default_error_condition();
  return condition == std::errc::no_space_on_device || condition == std::error_condition(EDQUOT, std::generic_category());
}

}  // namespace engine
