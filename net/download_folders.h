// DownloadFolders: the cache folders of a batch's files, made on a worker thread ahead of their
// transfers.
#pragma once

#include <string>
#include <thread>
#include <vector>

namespace Common::Utils {

// Every cached file has a folder of its own, and a folder made on the frame loop's thread just
// before its file cost as much as the file's whole write. The worker makes them in the order given
// (the order the files will be fetched) while the transfers run. Best effort: a folder it could not
// make yet, or one removed after it, is made by the file's download when it opens the file.
class DownloadFolders {
 public:
  explicit DownloadFolders(std::vector<std::string> folders);
  // Stops before the next folder and waits for the worker.
  ~DownloadFolders() = default;
  DownloadFolders(const DownloadFolders&) = delete;
  DownloadFolders& operator=(const DownloadFolders&) = delete;

 private:
  std::jthread worker_;
};

}  // namespace Common::Utils
