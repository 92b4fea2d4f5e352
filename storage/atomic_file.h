// AtomicFile: whole-file writes that a crash or failure can never leave half done.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Common::Utils {

// For files that must survive a crash (records, catalogs, hashes). The content is written to
// "<path>.<pid>-<counter>.tmp" in the same folder, flushed to disk, and renamed over `path`, so the
// file always holds either its old content or the complete new one; such files that a killed process
// left are deleted at the next write of `path`. Missing folders are created.
// An empty path gives false at once. On failure the temporary file is removed, `path` is left as it
// was, one error line is logged ("AtomicFile.WriteAllBytes failed! path = {0} with err = {1}", or
// the same with WriteAllText) and the result is false; `error`, when given, receives the system's
// error too (so a caller can tell a full disk from other failures).
class AtomicFile {
 public:
  static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& data, std::error_code* error = nullptr);
  // The text's bytes as they are (UTF-8, no byte-order mark).
  static bool WriteAllText(const std::string& path, std::string_view text, std::error_code* error = nullptr);
};

}  // namespace Common::Utils
