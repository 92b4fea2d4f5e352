/*
 * Measures what the process and its engine hold and logs it as one line at a fixed frame interval.
 * AfterFrame decides whether a frame is due, and MeasureRun then reads each figure afresh. Nothing
 * is kept between calls, so growth shows only by comparing lines. Memory and descriptors come from
 * Linux's /proc.
 */
#include "app/gameclient/run_stats.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/lua/env.h"
#include "engine/lua/lua_api.h"
#include "script/script_manager.h"

namespace gameclient {

namespace {

// The second field of statm counts resident pages: 10309 pages of 4096 bytes give 41236 KB. An
// unreadable file gives 0.
std::uint64_t ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

std::uint64_t OpenFiles() {
  std::error_code ec;
  std::uint64_t n = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) ++n;
  return n > 0 ? n - 1 : 0;  // less the listing's own descriptor
}

std::uint64_t LuaHeapKb() {
  if (!Common::Utils::ScriptManager::HasInstance()) return 0;
  engine::lua::LuaEnv* env = Common::Utils::ScriptManager::Instance()->LuaEnv();
  return env ? static_cast<std::uint64_t>(lua_gc(env->state(), LUA_GCCOUNT, 0)) : 0;
}

}  // namespace

RunFigures MeasureRun(engine::Engine& engine) {
  RunFigures figures;
  figures.rss_kb = ResidentKb();
  figures.lua_kb = LuaHeapKb();
  figures.open_files = OpenFiles();
  figures.objects = engine.LiveObjectCount();
  figures.tasks = engine.RunningTaskCount();
  figures.content_operations = engine::ContentSystem::Instance().SharedOperationCount();
  return figures;
}

void RunStats::AfterFrame(engine::Engine& engine, std::uint64_t frame) const {
  // The test for 0 must come first, as it keeps the remainder from dividing by zero. With 100,
  // frames 100, 200 and so on are logged.
  if (every_ <= 0 || frame % static_cast<std::uint64_t>(every_) != 0) return;
  const RunFigures f = MeasureRun(engine);
  engine::LogInfo("stats: frame {0}: rss {1} KB, lua {2} KB, {3} files, {4} objects, {5} tasks, {6} content operations", frame, f.rss_kb,
              f.lua_kb, f.open_files, f.objects, f.tasks, f.content_operations);
}

}  // namespace gameclient
