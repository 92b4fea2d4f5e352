// FileHelper: guarded whole-file reads and writes of bytes, text and lines.
#include <filesystem>
#include <span>

#include "engine/core/byte_order_mark.h"
#include "storage/base64.h"
#include "storage/file_guard.h"
#include "storage/file_helper.h"
#include "storage/file_io.h"

namespace Common::Utils {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Moves whole files between disk and memory. The public writes turn their input into one run of
// bytes and hand it to Write; the reads get their bytes from Read and then strip, split or encode
// them. Each operation passes its own error format down, so the log names the operation that was
// called. AsBytes only borrows the text, which must outlive the write.
std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Every write: its folders, the reset of an existing file, the content; `format` is the operation's error line.
bool Write(const std::string& outFile, std::span<const uint8_t> content, FileGuard::FailureFormat<1> format) {
  if (outFile.empty()) return false;
  return FileGuard::Run(
      false,
      [&] {
        std::error_code ec = FileIo::CreateParentFolders(outFile);
        // The reset has to come before the write, which a read-only file would refuse. Its outcome
        // is not checked here; the write reports what stops it.
        if (!ec && FileHelper::FileExists(outFile)) FileIo::AddOwnerReadWrite(outFile);
        // Each step runs only while the code is empty, so the first error is the one logged.
        if (!ec) ec = FileIo::WriteAll(outFile, content);
        return FileGuard::Succeeded(ec, format, outFile);
      },
      format, outFile);
}

// The reads' shared path: none at once when nothing is there, the bytes or a logged failure otherwise.
std::optional<Bytes> Read(const std::string& inFile, FileGuard::FailureFormat<1> format) {
  if (inFile.empty()) return std::nullopt;
  std::error_code ec;
  // Only a path with nothing there ends quietly. Other lookup errors go on to the read, which logs
  // them.
  if (fs::status(inFile, ec).type() == fs::file_type::not_found) return std::nullopt;
  return FileGuard::Run<std::optional<Bytes>>(
      std::nullopt,
      [&]() -> std::optional<Bytes> {
        FileIo::AddOwnerReadWrite(inFile);
        Bytes bytes;
        if (!FileGuard::Succeeded(FileIo::ReadAll(inFile, bytes), format, inFile)) return std::nullopt;
        return bytes;
      },
      format, inFile);
}

// Splits "a\r\nb\n\nc" into "a", "b", "" and "c": the pair counts as one break, and two breaks in
// a row give an empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // After a final break the start equals the size, so no empty line is added. Empty text gives no
  // lines at all.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace

bool FileHelper::SafeWriteAllBytes(const std::string& outFile, const std::vector<uint8_t>& outBytes) {
  return Write(outFile, outBytes, "SafeWriteAllBytes failed! path = {0} with err = {1}");
}

bool FileHelper::SafeWriteAllLines(const std::string& outFile, const std::vector<std::string>& outLines) {
  // The lines are joined first so that the file is written in one go. An empty list writes an
  // empty file.
  std::string text;
  for (const std::string& line : outLines) {
    text += line;
    text += '\n';
  }
  return Write(outFile, AsBytes(text), "SafeWriteAllLines failed! path = {0} with err = {1}");
}

bool FileHelper::SafeWriteAllText(const std::string& outFile, std::string_view text) {
  return Write(outFile, AsBytes(text), "SafeWriteAllText failed! path = {0} with err = {1}");
}

std::optional<std::vector<uint8_t>> FileHelper::SafeReadAllBytes(const std::string& inFile) {
  return Read(inFile, "SafeReadAllBytes failed! path = {0} with err = {1}");
}

std::optional<std::vector<std::string>> FileHelper::SafeReadAllLines(const std::string& inFile) {
  std::optional<Bytes> bytes = Read(inFile, "SafeReadAllLines failed! path = {0} with err = {1}");
  // An empty file passes this test, since it has a value with no bytes, and gives an empty list
  // instead of none.
  if (!bytes) return std::nullopt;
  return SplitLines(engine::TextWithoutByteOrderMark(*bytes));
}

std::optional<std::string> FileHelper::SafeReadAllText(const std::string& inFile) {
  std::optional<Bytes> bytes = Read(inFile, "SafeReadAllText failed! path = {0} with err = {1}");
  if (!bytes) return std::nullopt;
  return engine::TextWithoutByteOrderMark(*bytes);
}

std::optional<std::string> FileHelper::SafeReadAllBase64(const std::string& inFile) {
  // The read logs under its own name, so a failure here appears as SafeReadAllBytes.
  std::optional<Bytes> bytes = SafeReadAllBytes(inFile);
  if (!bytes) return std::nullopt;
  return Base64::Encode(*bytes);
}

}  // namespace Common::Utils
