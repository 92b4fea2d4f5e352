// Reading Lua-table text files.
#include "script/lua_table/lua_table_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"

namespace Common::Utils::luatable {

// Reads the file in binary mode, chunk by chunk, until fread delivers nothing, then tells a read
// error from the end of the file. An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadTextFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto fail = [&path](int error) -> std::optional<std::string> {
    engine::LogError("HostLuaTable read failed! path = {0} with err = {1}", path, std::strerror(error));
    return std::nullopt;
  };
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return fail(errno);
  std::string text;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  // Only a hint: the loop below appends whatever fread delivers, whatever size was reported.
  if (!ec) text.reserve(static_cast<std::size_t>(size));
  char chunk[64 * 1024];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  bool failed = std::ferror(file) != 0;
  // Taken before fclose, which may change errno.
  int error = errno;
  std::fclose(file);
  if (failed) return fail(error);
  // A text shorter than three bytes compares unequal and stays whole.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

}  // namespace Common::Utils::luatable
