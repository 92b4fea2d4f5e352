// BinarySerialize: path splitting, the file below the persistent data directory, and the failure lines.
#include "storage/binary_serialize.h"

#include <exception>
#include <filesystem>

#include "engine/core/engine.h"
#include "storage/atomic_file.h"
#include "storage/file_guard.h"
#include "storage/file_io.h"

namespace Common::Template {

namespace {

// `text` with every occurrence of `from` (scanned left to right) replaced by "/".
std::string SlashFor(std::string_view text, std::string_view from) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i).starts_with(from)) {
      out += '/';
      // Steps over the whole match, so matches never overlap: three backslashes hold one pair and
      // one single.
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

void BinarySerialize::FormatPath(std::string& path, std::string& name) {
  // Pairs must go first; replacing single backslashes first would turn each pair into two slashes.
  path = SlashFor(SlashFor(path, "\\\\"), "\\");
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    name = std::move(path);
    path.clear();
    return;
  }
  // The name keeps its slash so that folder + name joins again without a separator: "a/b/c.dat"
  // splits into "a/b" and "/c.dat". It is copied before the path is cut.
  name = path.substr(slash);
  path.resize(slash);
}

std::optional<std::string> BinarySerialize::FilePath(std::string path, engine::BasicFormatString<2> failureFormat) {
  std::string name;
  FormatPath(path, name);
  if (!engine::Engine::HasCurrent()) {
    engine::LogError(failureFormat, path + name, "no engine, so no persistent data directory");
    return std::nullopt;
  }
  // With no folder part, path is empty and this slash is the separator: "x.dat" gives the data
  // directory, "/" and "x.dat".
  const std::string folder = engine::Engine::Current().application().persistentDataPath + "/" + path;
  const std::string file = folder + name;
  const bool made = Common::Utils::FileGuard::Run(
      false,
      [&] {
        std::error_code ec;
        // The return value is ignored because it is also false when the folder already exists;
        // only the error code tells a failure.
        std::filesystem::create_directories(folder, ec);
        return Common::Utils::FileGuard::Succeeded(ec, failureFormat, file);
      },
      failureFormat, file);
  if (!made) return std::nullopt;
  return file;
}

// The whole graph is encoded in memory before Serialize writes anything, so data that cannot be
// encoded leaves the old file untouched.
std::optional<std::vector<uint8_t>> BinarySerialize::EncodeWith(const std::function<void(BinaryWriter&)>& body) {
  try {
    BinaryWriter out;
    body(out);
    return out.Finish();
  } catch (const std::exception& error) {
    engine::LogError("序列化失败原因是: {0}", error.what());
  }
  return std::nullopt;
}

bool BinarySerialize::DecodeWith(std::span<const uint8_t> bytes, const std::function<void(BinaryReader&)>& body) {
  try {
    BinaryReader in(bytes);
    body(in);
    // Leftover bytes count as a failure even though the object was read; Decode then drops the
    // value it had already stored.
    if (!in.AtEnd()) in.Fail("trailing bytes after the object");
    return true;
  } catch (const std::exception& error) {
    engine::LogError("反序列化失败原因是: {0}", error.what());
  }
  return false;
}

bool BinarySerialize::WriteFile(const std::string& file, const std::vector<uint8_t>& bytes) {
  return Common::Utils::AtomicFile::WriteAllBytes(file, bytes);
}

std::optional<std::vector<uint8_t>> BinarySerialize::ReadFile(const std::string& file) {
  static constexpr Common::Utils::FileGuard::FailureFormat<1> kFailed = "Binary Deserialize failed! path = {0} with err = {1}";
  return Common::Utils::FileGuard::Run<std::optional<std::vector<uint8_t>>>(
      std::nullopt,
      [&]() -> std::optional<std::vector<uint8_t>> {
        std::vector<uint8_t> bytes;
        // The bytes are handed on only after the error code is checked, so a partly read buffer
        // never reaches the decoder.
        if (!Common::Utils::FileGuard::Succeeded(Common::Utils::FileIo::ReadAll(file, bytes), kFailed, file)) {
          return std::nullopt;
        }
        return bytes;
      },
      kFailed, file);
}

}  // namespace Common::Template
