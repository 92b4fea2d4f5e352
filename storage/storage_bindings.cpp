// Script surface of storage: FileHelper and TimeHelper.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/lua/class_builder.h"
#include "engine/lua/function.h"
#include "engine/lua/registry.h"
#include "storage/storage_bindings.h"
#include "storage/file_helper.h"
#include "storage/time_helper.h"

namespace Common::Utils {

namespace {
// A local date and time as the fields of a Lua date table (os.date("*t") names), plus milliseconds.
std::map<std::string, int64_t> DateTimeFields(LocalDateTime when) {
  const auto day = std::chrono::floor<std::chrono::days>(when);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::milliseconds>(when - day)};
  return {{"year", static_cast<int>(date.year())},
          {"month", static_cast<unsigned>(date.month())},
          {"day", static_cast<unsigned>(date.day())},
          {"hour", time.hours().count()},
          {"min", time.minutes().count()},
          {"sec", time.seconds().count()},
          {"msec", time.subseconds().count()}};
}
}  // namespace

void RegisterStorageApi(engine::lua::Registry& registry) {
  registry.Class<FileHelper>("Common.Utils.FileHelper")
      .Static("FileExists", &FileHelper::FileExists)
      .Static("DirExists", &FileHelper::DirExists)
      .Static("GetFileNameFromUrl", [](const std::string& url) { return FileHelper::GetFileNameFromUrl(url); })
      .Static("CheckFileDir", &FileHelper::CheckFileDir)
      .Static("SafeWriteAllBytes", [](const std::string& path, const std::string& bytes) {
        return FileHelper::SafeWriteAllBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
      })
      .Static("SafeWriteAllLines", &FileHelper::SafeWriteAllLines)
      .Static("SafeWriteAllText", [](const std::string& path, const std::string& text) {
        return FileHelper::SafeWriteAllText(path, text);
      })
      .Static("SafeReadAllBytes", [](const std::string& path) -> std::optional<std::string> {
        auto bytes = FileHelper::SafeReadAllBytes(path);
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
      })
      .Static("SafeReadAllLines", &FileHelper::SafeReadAllLines)
      .Static("SafeReadAllText", &FileHelper::SafeReadAllText)
      .Static("SafeReadAllBase64", &FileHelper::SafeReadAllBase64)
      .Static("SafeClearDir", &FileHelper::SafeClearDir)
      .Static("SafeDeleteDir", &FileHelper::SafeDeleteDir)
      .Static("SafeDeleteFiles", [](const std::string& folder, const std::string& reg) {
        return FileHelper::SafeDeleteFiles(folder, reg);
      })
      .Static("SafeDeleteFile", &FileHelper::SafeDeleteFile)
      .Static("SafeRenameFile", &FileHelper::SafeRenameFile)
      .Static("SafeCopyFile", &FileHelper::SafeCopyFile)
      .Static("SafeCopyDir", [](const std::string& from, const std::string& to, const std::string& reg) {
        return FileHelper::SafeCopyDir(from, to, reg);
      })
      .Static("GetFilesCount", &FileHelper::GetFilesCount);

  registry.Class<TimeHelper>("Common.Utils.TimeHelper")
      .Static("GetCurrentTimeStampMillisecond", &TimeHelper::GetCurrentTimeStampMillisecond)
      .Static("GetCurrentTimeStampSecond", &TimeHelper::GetCurrentTimeStampSecond)
      .Static("GetCurrentTimeStampMinute", &TimeHelper::GetCurrentTimeStampMinute)
      .Static("GetCurrentTimeStampHour", &TimeHelper::GetCurrentTimeStampHour)
      .Static("GetCurrentTimeStampDay", &TimeHelper::GetCurrentTimeStampDay)
      .Static("GetCurrentTimeStamp", [](int type) { return TimeHelper::GetCurrentTimeStamp(static_cast<TimeType>(type)); })
      .Static("GetCurrentDateWithYMD", &TimeHelper::GetCurrentDateWithYMD)
      .Static("GetCurrentDateWithYMDHMS", &TimeHelper::GetCurrentDateWithYMDHMS)
      .Static("GetSysTimeZone", &TimeHelper::GetSysTimeZone)
      .Static("GetSysGMTTimeZone", &TimeHelper::GetSysGMTTimeZone)
      .Static("GetTimeWithTimeSpan",
              [](double timeDif, int type) {
                return DateTimeFields(TimeHelper::GetTimeWithTimeSpan(timeDif, static_cast<TimeType>(type)));
              })
      .Doc("the local epoch plus timeDif of the unit (0 ms, 1 s, 2 min, 3 h, 4 day) as {year, month, day, hour, min, sec, msec}, "
           "a table os.time accepts; an error when out of range")
      .Static("FuncCostTime", [](engine::lua::LuaCallback<void()> func) {
        return TimeHelper::FuncCostTime(func ? std::function<void()>([func] { func(); }) : std::function<void()>());
      })
      .Doc("calls func and returns how long it took in milliseconds, with the fraction; its error passes through");
}

}  // namespace Common::Utils
