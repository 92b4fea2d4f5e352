// DownloadFolders: making a batch's cache folders on a worker thread.
#include "net/download_folders.h"

#include <filesystem>
#include <system_error>

namespace Common::Utils {

DownloadFolders::DownloadFolders(std::vector<std::string> folders)
    : worker_([folders = std::move(folders)](std::stop_token stop) {
        for (const std::string& folder : folders) {
          if (stop.stop_requested()) return;
          std::error_code ignored;  // the file's own download makes it, or says why it cannot
          std::filesystem::create_directories(folder, ignored);
        }
      }) {}

}  // namespace Common::Utils
