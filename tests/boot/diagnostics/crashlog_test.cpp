// Crashlog and SDKManager over the crash-report service: ids from the build settings, debug mode from
// the version record, custom reports.
#include <gtest/gtest.h>

#include "boot/crashlog.h"
#include "boot/sdk_manager.h"
#include "tests/boot/diagnostics/diagnostics_fixture.h"

namespace diagtest {
namespace {

using engine::CrashReportService;
using Game::SDK::Crashlog;
using Game::SDK::SDKManager;

// Starts the crash-report service through SDKManager or Crashlog and reads back what reached it:
// app id, debug mode and the line written to the report file. The ids come from the build
// settings, the debug mode from the gate entry of the version record. Each record row gets a new
// engine from UseRecord, while the malformed ids are tried one after another on the same engine.
class CrashlogTest : public DiagnosticsTest {};

TEST_F(CrashlogTest, InitStartsTheServiceWithTheAndroidIdAndDebugModeFromTheRecord) {
  struct Case {
    const char* record;
    bool debug;
  };
  const Case cases[] = {
      {"return { app_ver = \"1.0.0\" }", true},  // no gate entry: debug by default
      {"return { gateway = \"pub\", gatelist = { pub = { isDebug = \"false\", }, }, }", false},
      {"return { gateway = \"dev\", gatelist = { dev = { isDebug = \"true\", }, }, }", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    UseRecord(c.record);
    SDKManager::Instance()->InitAll();
    EXPECT_TRUE(CrashReportService::IsInitialized());
    EXPECT_EQ(CrashReportService::AppId(), kAndroidId);
    EXPECT_EQ(CrashReportService::DebugMode(), c.debug);
    EXPECT_TRUE(CrashReportService::UncaughtExceptionHandlerEnabled());
  }
  EXPECT_EQ(Crashlog::CrashlogAppIDForiOS(), kIosId);
  EXPECT_FALSE(log_->Contains("is not 10 lower-case hex digits"));
}

TEST_F(CrashlogTest, AMalformedAppIdIsLoggedAndTheServiceStillStarts) {
  // In turn: empty, upper-case letters, nine digits instead of ten, and a last character that is
  // not hexadecimal.
  for (const char* id : {"", "0A1B2C3D4E", "0a1b2c3d4", "0a1b2c3d4g"}) {
    SCOPED_TRACE(id);
    Game::BuildSettings settings;
    settings.crashlog_app_id_android = id;
    Game::BuildSettings::Set(settings);
    // Drops the lines of the previous id, which would otherwise satisfy the check below.
    log_->Clear();
    Crashlog::Init();
    EXPECT_TRUE(log_->Contains("is not 10 lower-case hex digits"));
    EXPECT_TRUE(CrashReportService::IsInitialized());
  }
}

TEST_F(CrashlogTest, ReportExceptionNamesTheReportCustomWithTimeAsMessageAndContentAsStack) {
  Crashlog::Init();
  SDKManager::Instance()->ReportException("login", "2026-01-02 10:00", "Login.lua:12: nil value");
  // Read back from the file, so this covers the written line as well as the call.
  auto reports = ReadReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, "handled");
  EXPECT_EQ(reports[0].name, "custom_login");
  EXPECT_EQ(reports[0].message, "2026-01-02 10:00");
  EXPECT_EQ(reports[0].stack, "Login.lua:12: nil value");
}

}  // namespace
}  // namespace diagtest
