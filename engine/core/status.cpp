// Status codes of system errors.
#include "engine/core/status.h"

#include "engine/core/storage_full.h"

namespace engine {

// Sorts a system error into a status code, with the specific cases tested first; an error that
// matches neither becomes io_error, keeping the caller's reason.
Status Status::FromError(const std::error_code& error, std::string reason) {
  if (!error) return Status();
  if (error == std::errc::no_such_file_or_directory) return Status(StatusCode::not_found, std::move(reason));
  if (IsStorageFull(error)) return Status(StatusCode::storage_full, std::move(reason));
  return Status(StatusCode::io_error, std::move(reason));
}

}  // namespace engine
