// DownloadFolders: making a batch's cache folders on a worker thread.
#include "net/download_folders.h"

#include <filesystem>
#include <system_error>

#include "engine/core/temp_files.h"

namespace Common::Utils {

DownloadFolders::DownloadFolders(std::vector<std::string> files)
    : worker_([files = std::move(files)](std::stop_token stop) {
        for (const std::string& file : files) {
          if (stop.stop_requested()) return;
          std::error_code ignored;  // the file's own download makes it, or says why it cannot
          std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
          engine::RemoveAbandonedTempFiles(file);  // once per folder: the download's own call is then free
        }
      }) {}

}  // namespace Common::Utils
