// Small file helpers shared by the Lua-table tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace luatabletest {

// Reads and writes whole files in binary mode, so that tests see the exact bytes on disk, line
// ends and byte order mark included.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The stream is a temporary and closes at the end of this statement, so the bytes are written
  // out before the caller opens the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

constexpr const char* kBom = "\xEF\xBB\xBF";

}  // namespace luatabletest
