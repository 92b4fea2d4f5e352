// Crashlog: the crash-report service started from the build settings and the version record.
#include "boot/crashlog.h"

#include <algorithm>

#include "base/build_settings.h"
#include "base/game_define.h"
#include "engine/core/log.h"
#include "engine/services/crash_report.h"

namespace Game::SDK {

namespace {
// The length is compared first, then each character, so an empty id fails and so does one with
// capitals: "00abcdef12" passes, "00ABCDEF12" does not.
bool IsAppId(const std::string& id) {
  return id.size() == 10 && std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
}  // namespace

// Both getters hand out a reference into the build settings, not a copy; a caller that keeps an id
// for longer should copy it.
const std::string& Crashlog::CrashlogAppIDForiOS() { return BuildSettings::Current().crashlog_app_id_ios; }
const std::string& Crashlog::CrashlogAppIDForAndroid() { return BuildSettings::Current().crashlog_app_id_android; }

void Crashlog::Init() {
  const std::string& id = CrashlogAppIDForAndroid();
  if (!IsAppId(id)) engine::LogWarning("Crashlog: app id \"{0}\" is not 10 lower-case hex digits", id);
  engine::CrashReportService::Init(id);
  if (VersionInfo::IsDebug()) engine::CrashReportService::SetDebugMode(true);
  engine::CrashReportService::EnableUncaughtExceptionHandler();
}

void Crashlog::ReportException(const std::string& id, const std::string& time, const std::string& content) {
  // The prefix separates these reports from names without it: id "login" is sent as
  // "custom_login".
  engine::CrashReportService::ReportException("custom_" + id, time, content);
}

}  // namespace Game::SDK
