// DownloadFolders: the cache folders of a batch's files, made (and swept of a killed process's
// temporary files) on a worker thread ahead of their transfers.
#pragma once

#include <string>
#include <thread>
#include <vector>

namespace Common::Utils {

// Every cached file has a folder of its own, and a folder made and swept on the frame loop's thread
// just before its file cost as much as the file's whole write. The worker does both for each file's
// folder in the order given (the order the files will be fetched) while the transfers run. Best
// effort: a folder it could not make yet, or one removed after it, is made by the file's download
// when it opens the file.
class DownloadFolders {
 public:
  explicit DownloadFolders(std::vector<std::string> files);
  // Stops before the next folder and waits for the worker.
  ~DownloadFolders() = default;
  DownloadFolders(const DownloadFolders&) = delete;
  DownloadFolders& operator=(const DownloadFolders&) = delete;

 private:
  std::jthread worker_;
};

}  // namespace Common::Utils
