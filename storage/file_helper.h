// FileHelper: file and folder operations that report failure by their result and one error log line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::Utils {

// Static file and folder operations for every file the client touches. Paths are UTF-8 text.
//
// No operation here throws. In the "Safe" operations an empty path (the first path argument) gives
// false or none at once, without a log line. Any other failure is written as one error line naming
// the operation, the path and the system's description of the error, e.g.
// "SafeWriteAllText failed! path = a/b.txt with err = Not a directory"; the operation then returns
// false or none and leaves the file system as far as it got.
//
// Resetting a file's attributes, on Linux: adding the owner's read and write permission bits, so a
// read-only file can still be read, overwritten, moved or deleted by its owner. It is done before an
// existing file is read, written over, moved or deleted; it is best effort (a file owned by someone
// else keeps its bits, and the operation itself then reports whatever stops it).
//
// A "file" is a regular file (a symbolic link counts as what it points to); a "folder" is a directory.
// Folder walks never follow symbolic links to folders, and deleting a folder deletes a link inside it,
// never what the link points to.
class FileHelper {
 public:
  // True when a regular file exists at `path`.
  static bool FileExists(const std::string& path);
  // True when a folder exists at `path`.
  static bool DirExists(const std::string& path);

  // The part of `url` from its last "/" (included) up to its last "." (excluded): "a/b/name.bundle"
  // gives "/name". None when either is missing, or when the last "." comes before the last "/".
  static std::optional<std::string> GetFileNameFromUrl(std::string_view url);

  // Creates the folder part of `filePath` with all missing parents. False for an empty path; false with
  // the line "CheckFileDir failed! path = {0} with err = {1}" when the folders cannot be made.
  static bool CheckFileDir(const std::string& filePath);

  // Create or overwrite `outFile` (creating its folders first). Text and lines are written as UTF-8
  // without a byte-order mark; each line is followed by "\n".
  static bool SafeWriteAllBytes(const std::string& outFile, const std::vector<uint8_t>& outBytes);
  static bool SafeWriteAllLines(const std::string& outFile, const std::vector<std::string>& outLines);
  static bool SafeWriteAllText(const std::string& outFile, std::string_view text);

  // The whole content of `inFile`. None, without a log line, when nothing exists at the path; anything
  // there that cannot be read (a folder, say) is a logged failure. Text and lines drop a leading UTF-8
  // byte-order mark and are otherwise returned as the file's bytes. Lines are split at "\r\n", "\n"
  // and "\r" without the breaks; a break at the very end does not start another line.
  static std::optional<std::vector<uint8_t>> SafeReadAllBytes(const std::string& inFile);
  static std::optional<std::vector<std::string>> SafeReadAllLines(const std::string& inFile);
  static std::optional<std::string> SafeReadAllText(const std::string& inFile);

  // The standard Base64 text (with padding) of SafeReadAllBytes(inFile); none when that gives none
  // (a missing or unreadable file; the latter is logged by the read).
  static std::optional<std::string> SafeReadAllBase64(const std::string& inFile);

  // Empties the folder (deleting it when it exists, then creating it again). True on success.
  static bool SafeClearDir(const std::string& folderPath);
  // Deletes the folder with everything in it. True also when there was no folder.
  static bool SafeDeleteDir(const std::string& folderPath);
  // Deletes every file in the folder and its sub-folders whose name matches `reg` ("*" any run of
  // characters, "?" any one). False, without a log line, when the folder does not exist. A file that
  // cannot be deleted is logged by SafeDeleteFile and does not stop the others.
  static bool SafeDeleteFiles(const std::string& folderPath, std::string_view reg);
  // Deletes the file. True also when there was no file.
  static bool SafeDeleteFile(const std::string& filePath);

  // Moves the source file to the destination name, replacing an existing destination file in one step:
  // the destination is never lost, whatever fails (across file systems the file is copied beside the
  // destination first and renamed over it). True also when the source does not exist (nothing happens).
  static bool SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName);

  // Copies a file, creating the destination's folders and replacing an existing destination file.
  // The copy is made beside the destination and renamed over it, so a failed copy leaves the old
  // destination as it was. False, without a log line, when the source does not exist.
  static bool SafeCopyFile(const std::string& fromFile, const std::string& toFile);

  // Copies every file in `fromDir` and its sub-folders whose name matches `reg` with SafeCopyFile. A
  // file's destination is `toDir` followed by the rest of its path after `fromDir`, by plain text
  // concatenation: "a/src" to "b/dst" copies "a/src/x/y.txt" to "b/dst/x/y.txt". One file's failure
  // does not stop the others. False, without a log line, when `fromDir` does not exist.
  static bool SafeCopyDir(const std::string& fromDir, const std::string& toDir, std::string_view reg);

  // The number of files in `path` and, recursively, in its sub-folders. A folder that cannot be listed
  // (or whose listing fails part-way) logs the error's message alone and adds what it counted so far.
  static int64_t GetFilesCount(const std::string& path);

  // Deletes the folder recursively: resets and deletes the files directly in it, then each sub-folder,
  // then the folder itself. A symbolic link (the folder itself or an entry in it) is removed as a link.
  // Stops at the first failure: false with the line "DeleteDirectory failed! path = {0} with err = {1}".
  static bool DeleteDirectory(const std::string& dirPath);
};

}  // namespace Common::Utils
