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
  // Rounding down, not toward zero, keeps moments before 1970 on the right day: one hour before
  // 1970-01-01 00:00 gives 1969-12-31 and a remainder of 23 hours, where truncation would give
  // 1970-01-01 and minus one hour.
  const auto day = std::chrono::floor<std::chrono::days>(when);
  const std::chrono::year_month_day date{day};
  // The remainder since midnight runs from zero to just under 24 hours, so no field is negative.
  // It is cut to whole milliseconds first, which makes subseconds() a count from 0 to 999:
  // 13:05:07.250 splits into 13, 5, 7 and 250.
  const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::milliseconds>(when - day)};
  // The chrono year, month and day types convert to numbers only by explicit cast. Month and day
  // count from 1, as Lua date tables expect, so no adjustment is needed.
  return {{"year", static_cast<int>(date.year())},
          {"month", static_cast<unsigned>(date.month())},
          {"day", static_cast<unsigned>(date.day())},
          {"hour", time.hours().count()},
          {"min", time.minutes().count()},
          {"sec", time.seconds().count()},
          {"msec", time.subseconds().count()}};
}
}  // namespace

// Publishes the static functions of FileHelper and TimeHelper to scripts as two classes, through
// chained calls in which each Doc text follows the Static entry it describes. Functions whose C++
// signature already suits the binding are registered by pointer. Small lambdas adapt others: byte
// vectors become strings, unit numbers become TimeType, a date and time becomes a table of fields
// and a script callback becomes a std::function. The Doc texts state what scripts can rely on, so
// a change in a helper's results has to be carried over to them.
void RegisterStorageApi(engine::lua::Registry& registry) {
  registry.Class<FileHelper>("Common.Utils.FileHelper")
      .Static("FileExists", &FileHelper::FileExists)
      .Doc("true when a regular file exists at the path (a link counts as its target; false for an empty path)")
      .Static("DirExists", &FileHelper::DirExists)
      .Doc("true when a folder exists at the path (false for an empty path)")
      .Static("GetFileNameFromUrl", [](const std::string& url) { return FileHelper::GetFileNameFromUrl(url); })
      .Doc("the part from the last \"/\" (kept) to the last \".\": \"a/b/x.bundle\" gives \"/x\"; "
           "nil without both or with \".\" first")
      .Static("CheckFileDir", &FileHelper::CheckFileDir)
      .Doc("creates the folders of filePath's folder part with all parents; "
           "false for an empty path or, with an error line, on failure")
      .Static("SafeWriteAllBytes", [](const std::string& path, const std::string& bytes) {
        // A Lua string can hold arbitrary bytes, zeros included. Copying from begin to end uses
        // the string's stored length, so a zero byte doesn't cut the data short, and an empty
        // string becomes an empty vector.
        return FileHelper::SafeWriteAllBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
      })
      .Doc("creates or overwrites the file with the string's bytes, making its folders; "
           "false for an empty path or with an error line")
      .Static("SafeWriteAllLines", &FileHelper::SafeWriteAllLines)
      .Doc("creates or overwrites the file with each line followed by \"\\n\", making its folders; "
           "false with an error line on failure")
      .Static("SafeWriteAllText", [](const std::string& path, const std::string& text) {
        // Text is already a std::string, so unlike the byte version it is passed on without
        // building a vector.
        return FileHelper::SafeWriteAllText(path, text);
      })
      .Doc("creates or overwrites the file with the text (no byte-order mark), making its folders; "
           "false with an error line on failure")
      .Static("SafeReadAllBytes", [](const std::string& path) -> std::optional<std::string> {
        // The read gives an optional byte vector, while scripts receive bytes as a string, so the
        // result is converted here.
        auto bytes = FileHelper::SafeReadAllBytes(path);
        // Absence is tested on the optional, not on the size: a present but empty vector goes on
        // to the next line and reaches the script as an empty string, which stays distinct from
        // nil.
        if (!bytes) return std::nullopt;
        // Each uint8_t keeps its bit pattern as a char, making this the reverse of the conversion
        // in SafeWriteAllBytes. The bytes exist twice for a moment, which matters for large files.
        return std::string(bytes->begin(), bytes->end());
      })
      .Doc("the file's bytes as a Lua string; nil when nothing is there, nil with an error line when it cannot be read")
      .Static("SafeReadAllLines", &FileHelper::SafeReadAllLines)
      .Doc("the file's lines without breaks (\\r\\n, \\n or \\r; byte-order mark dropped); "
           "nil when missing or unreadable (logged)")
      .Static("SafeReadAllText", &FileHelper::SafeReadAllText)
      .Doc("the file's text with a leading byte-order mark dropped; "
           "nil when nothing is there, nil with an error line when unreadable")
      .Static("SafeReadAllBase64", &FileHelper::SafeReadAllBase64)
      .Doc("the file's bytes as padded standard Base64; nil when it is missing or unreadable (the latter logged)")
      .Static("SafeClearDir", &FileHelper::SafeClearDir)
      .Doc("deletes the folder with its content and makes it again, empty; "
           "false for an empty path or, with an error line, on failure")
      .Static("SafeDeleteDir", &FileHelper::SafeDeleteDir)
      .Doc("deletes the folder and everything in it (links as links); true when there was none; "
           "an error line and false on failure")
      .Static("SafeDeleteFiles", [](const std::string& folder, const std::string& reg) {
        // Both arguments are passed explicitly, and the matching and deleting are left to
        // FileHelper.
        return FileHelper::SafeDeleteFiles(folder, reg);
      })
      .Doc("deletes files matching the pattern (* and ?) in the folder's tree; false when it is missing; "
           "a file that stays is logged")
      .Static("SafeDeleteFile", &FileHelper::SafeDeleteFile)
      .Doc("deletes the file (a link as a link); true when there was none; "
           "false for an empty path or, with an error line, on failure")
      .Static("SafeRenameFile", &FileHelper::SafeRenameFile)
      .Doc("moves the file onto the destination, replacing it in one step; true when the source is missing; "
           "false with an error line")
      .Static("SafeCopyFile", &FileHelper::SafeCopyFile)
      .Doc("copies a file, making the target's folders, through a file renamed over the target; "
           "false when the source is missing")
      .Static("SafeCopyDir", [](const std::string& from, const std::string& to, const std::string& reg) {
        return FileHelper::SafeCopyDir(from, to, reg);
      })
      .Doc("copies the files matching the pattern (* and ?) from fromDir's tree into toDir; "
           "false when fromDir is missing")
      .Static("GetFilesCount", &FileHelper::GetFilesCount)
      .Doc("files in the folder and its sub-folders; a folder that cannot be listed (a missing one too) logs an error "
           "and counts 0");

  // Scripts pass time units as plain integers, and the lambdas below cast them to TimeType without
  // checking them. A number outside 0 to 4 therefore reaches TimeHelper, which has to deal with it
  // itself. The numbers in the Doc texts are the script's only view of that enumeration, so
  // renumbering its members would change what existing scripts ask for.
  registry.Class<TimeHelper>("Common.Utils.TimeHelper")
      .Static("GetCurrentTimeStampMillisecond", &TimeHelper::GetCurrentTimeStampMillisecond)
      .Doc("whole milliseconds since 1970-01-01 UTC, truncated")
      .Static("GetCurrentTimeStampSecond", &TimeHelper::GetCurrentTimeStampSecond)
      .Doc("whole seconds since 1970-01-01 UTC, truncated")
      .Static("GetCurrentTimeStampMinute", &TimeHelper::GetCurrentTimeStampMinute)
      .Doc("whole minutes since 1970-01-01 UTC, truncated")
      .Static("GetCurrentTimeStampHour", &TimeHelper::GetCurrentTimeStampHour)
      .Doc("whole hours since 1970-01-01 UTC, truncated")
      .Static("GetCurrentTimeStampDay", &TimeHelper::GetCurrentTimeStampDay)
      .Doc("whole days since 1970-01-01 UTC, truncated")
      .Static("GetCurrentTimeStamp", [](int type) { return TimeHelper::GetCurrentTimeStamp(static_cast<TimeType>(type)); })
      .Doc("local now minus the local epoch in the unit (0 ms, 1 s, 2 min, 3 h, 4 day); other units give 0; "
           "see GetTimeWithTimeSpan")
      .Static("GetCurrentDateWithYMD", &TimeHelper::GetCurrentDateWithYMD)
      .Doc("the local date now as \"yyyyMMdd\"")
      .Static("GetCurrentDateWithYMDHMS", &TimeHelper::GetCurrentDateWithYMDHMS)
      .Doc("the local date and time now as \"yyyyMMddHHmmss\" (hours 00-23)")
      .Static("GetSysTimeZone", &TimeHelper::GetSysTimeZone)
      .Doc("the time zone's current offset as \"GMT+8\", \"GMT-5\" or \"GMT+0\" (whole hours, truncated toward zero)")
      .Static("GetSysGMTTimeZone", &TimeHelper::GetSysGMTTimeZone)
      .Doc("the time zone's current offset in whole hours, truncated toward zero (+5:30 gives 5)")
      .Static("GetTimeWithTimeSpan",
              [](double timeDif, int type) {
                // The local date and time is split by DateTimeFields so that the script gets named
                // fields instead of a C++ time point. For example, timeDif 2 with type 3 asks for
                // the moment two hours after the local epoch.
                return DateTimeFields(TimeHelper::GetTimeWithTimeSpan(timeDif, static_cast<TimeType>(type)));
              })
      .Doc("the local epoch plus timeDif of the unit (0 ms, 1 s, 2 min, 3 h, 4 day) as {year, month, day, hour, min, sec, msec}, "
           "a table os.time accepts; an error when out of range")
      .Static("FuncCostTime", [](engine::lua::LuaCallback<void()> func) {
        // An empty callback is turned into an empty std::function on purpose. Wrapping it in the
        // lambda regardless would give a non-empty function, and FuncCostTime could no longer tell
        // that there was nothing to call. The lambda captures func by value, so the wrapper holds
        // its own copy of the callback and doesn't depend on the parameter's lifetime.
        return TimeHelper::FuncCostTime(func ? std::function<void()>([func] { func(); }) : std::function<void()>());
      })
      .Doc("calls func and returns how long it took in milliseconds, with the fraction; its error passes through");
}

}  // namespace Common::Utils
