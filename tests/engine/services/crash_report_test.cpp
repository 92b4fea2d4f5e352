// The crash-report service: whole report lines on disk for handled, logged and uncaught exceptions.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "tests/boot/diagnostics/diagnostics_fixture.h"

namespace diagtest {
namespace {

using engine::CrashReportService;

// Each test drives the static CrashReportService and reads the written lines back with
// ReadReports. Init opens the way for handled reports and sets the app id they carry;
// EnableUncaughtExceptionHandler then adds two more sources, the log's exception lines and the
// process's terminate handler. Since that handler belongs to the whole process, tests compare it
// before and after, and the real crash happens in a forked child so that the test itself lives on
// to read the file.
class CrashReportTest : public DiagnosticsTest {};

// Throws on its second step, inside the frame loop, which logs it as an exception line.
engine::Task ThrowNextFrame() {
  // Suspending first moves the throw out of StartTask and into a later Step, which leaves room to
  // enable the handler in between.
  co_await engine::NextFrame();
  throw std::runtime_error("task failed: \"bad\"\nsecond line");
}

TEST_F(CrashReportTest, HandledReportsAreAppendedAsWholeJsonLines) {
  CrashReportService::ReportException("dropped", "before", "init");
  EXPECT_TRUE(log_->Contains("report dropped"));
  EXPECT_FALSE(std::filesystem::exists(ReportFile()));

  CrashReportService::Init(kAndroidId);
  EXPECT_EQ(CrashReportService::ReportFilePath(), ReportFile().string());
  // The newlines, quote and tab must be escaped on disk: a raw newline would cut one report into
  // two lines.
  CrashReportService::ReportException("custom_1", "12:00:01", "frame a\nframe b");
  CrashReportService::ReportException("custom_2", "quote \" and tab \t", "");

  auto reports = ReadReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].app_id, kAndroidId);
  EXPECT_EQ(reports[0].kind, "handled");
  EXPECT_EQ(reports[0].name, "custom_1");
  EXPECT_EQ(reports[0].message, "12:00:01");
  EXPECT_EQ(reports[0].stack, "frame a\nframe b");
  EXPECT_TRUE(reports[0].has_time);
  EXPECT_EQ(reports[1].message, "quote \" and tab \t");
  EXPECT_EQ(CrashReportService::Reports().size(), 2u);
}

TEST_F(CrashReportTest, ExceptionLinesOfTheLogAreReportedOnceTheHandlerIsEnabled) {
  CrashReportService::Init(kAndroidId);
  testsupport::TaskHost* host = engine::GameObject::Create("host")->AddComponent<testsupport::TaskHost>();
  host->StartTask(ThrowNextFrame());
  // Init alone does not turn log lines into reports, so this one leaves none.
  engine::Log::Write(engine::LogKind::Exception, "not yet enabled");
  CrashReportService::EnableUncaughtExceptionHandler();
  CrashReportService::EnableUncaughtExceptionHandler();  // a second enable adds no second subscription
  engine::LogError("an error line is not a crash");
  // Resumes the task, whose logged exception becomes the single report. A doubled subscription
  // would show up below as two.
  Step();

  auto reports = ReadReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, "exception");
  EXPECT_EQ(reports[0].message, "task failed: \"bad\"\nsecond line");

  engine::Log::Write(engine::LogKind::Exception, "from a script", "traceback:\n\tMain.lua:3");
  reports = ReadReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].stack, "traceback:\n\tMain.lua:3");
}

// The service reports into one engine's data folder: it stops when that engine ends, and an older
// engine ending does not stop a newer engine's service.
TEST_F(CrashReportTest, TheServiceStopsWithTheEngineItWasStartedUnder) {
  const std::terminate_handler before = std::get_terminate();
  const std::string data = engine_->application().persistentDataPath;
  auto older = std::make_unique<engine::Engine>();
  older->application().persistentDataPath = data;
  CrashReportService::Init(kAndroidId);
  auto newer = std::make_unique<engine::Engine>();
  newer->application().persistentDataPath = data;
  // The second Init takes the service over for the newer engine, with a new app id, while the
  // older one is still alive.
  CrashReportService::Init(kIosId);
  CrashReportService::EnableUncaughtExceptionHandler();

  // If any ending engine shut the service down, this would silence the newer one.
  older.reset();
  EXPECT_TRUE(CrashReportService::IsInitialized());
  EXPECT_EQ(CrashReportService::AppId(), kIosId);

  // The owner's end does the work of Shutdown, including putting the terminate handler back.
  newer.reset();
  EXPECT_FALSE(CrashReportService::IsInitialized());
  EXPECT_EQ(std::get_terminate(), before);
}

TEST_F(CrashReportTest, ShutdownPutsThePreviousTerminateHandlerBackAndStopsReporting) {
  const std::terminate_handler before = std::get_terminate();
  CrashReportService::Init(kAndroidId);
  CrashReportService::EnableUncaughtExceptionHandler();
  EXPECT_NE(std::get_terminate(), before);
  CrashReportService::Shutdown();
  EXPECT_EQ(std::get_terminate(), before);
  engine::Log::Write(engine::LogKind::Exception, "after shutdown");
  EXPECT_FALSE(std::filesystem::exists(ReportFile()));
}

TEST_F(CrashReportTest, AnUncaughtExceptionIsOnDiskBeforeTheProcessAborts) {
  CrashReportService::Init(kAndroidId);
  // Written before the fork, so the child has to append to an existing file and not replace it.
  CrashReportService::ReportException("custom_before", "t", "s");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Enabled only in the child, which leaves the parent's terminate handler alone.
    CrashReportService::EnableUncaughtExceptionHandler();
    // An exception that leaves a thread's function goes to std::terminate, out of reach of any
    // catch around the test body. The join keeps the child from reaching _exit first.
    std::thread([] { throw std::out_of_range("index 7 past the end"); }).join();
    ::_exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Death by SIGABRT shows that the handler still ends in an abort once the report is written.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);

  auto reports = ReadReports();
  ASSERT_EQ(reports.size(), 2u) << "the earlier report is kept whole beside the crash";
  EXPECT_EQ(reports[0].name, "custom_before");
  EXPECT_EQ(reports[1].kind, "uncaught");
  EXPECT_EQ(reports[1].name, "std::out_of_range");
  EXPECT_EQ(reports[1].message, "index 7 past the end");
  EXPECT_FALSE(reports[1].stack.empty());
  EXPECT_EQ(reports[1].app_id, kAndroidId);
}

}  // namespace
}  // namespace diagtest
