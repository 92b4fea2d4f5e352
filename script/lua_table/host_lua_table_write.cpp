// HostLuaTable writers: synchronous and on a worker thread.
#include <thread>

#include "engine/core/log.h"
#include "script/lua_table/host_lua_table.h"
#include "script/lua_table/lua_table_writer.h"

namespace Common::Utils {

// Sends direct and worker-thread writes through the same writer call, with an empty optional when
// no table name was given. The asynchronous path shares a result object between caller and worker:
// the worker reports counts to it and finishes it with the outcome.
bool HostLuaTable::WriteToFile(const std::string& path) {
  return luatable::Writer::WriteFile(*this, path, std::nullopt);
}

bool HostLuaTable::WriteToFileEx(const std::string& path, std::string_view tab_name) {
  return luatable::Writer::WriteFile(*this, path, tab_name);
}

std::shared_ptr<WriteResult> HostLuaTable::WriteToFileAsync(const std::string& path) {
  return WriteAsync(path, std::nullopt);
}

std::shared_ptr<WriteResult> HostLuaTable::WriteToFileExAsync(const std::string& path,
                                                              std::string_view tab_name) {
  // The name is copied because the caller's characters may be gone before the worker reads them.
  return WriteAsync(path, std::string(tab_name));
}

std::shared_ptr<WriteResult> HostLuaTable::WriteAsync(const std::string& path,
                                                      std::optional<std::string> tab_name) {
  auto result = std::make_shared<WriteResult>(TotalWrite());
  // Locking yields null for a table without a shared_ptr owner. Otherwise the worker's copy keeps
  // the table alive until writing ends, even if the caller drops its own.
  Ptr self = weak_from_this().lock();
  if (!self) {
    engine::LogError("HostLuaTable write failed! path = {0} with err = {1}", path,
                     "the table is not owned by a shared_ptr");
    result->Finish(false);
    return result;
  }
  SetThread(std::thread([self, result, path, tab_name = std::move(tab_name)] {
    bool written = luatable::Writer::WriteFile(
        *self, path, tab_name, [&result](std::int64_t count) { result->Update(static_cast<float>(count)); });
    result->Finish(written);
  }));
  return result;
}

}  // namespace Common::Utils
