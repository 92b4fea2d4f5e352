// GameScheduler over a packed content tree: start-up once, the wait pool drained 100 loads a frame,
// the text table loaded through it, and the resets at quit.
#include <cstdio>

#include <gtest/gtest.h>

#include "boot/game_scheduler.h"
#include "boot/localization_manager.h"
#include "engine/content/content_system.h"
#include "resources/keyed_assets_ex.h"
#include "resources/res_manager.h"
#include "tests/boot/diagnostics/diagnostics_fixture.h"
#include "tests/support/process.h"

namespace diagtest {
namespace {

using Common::Utils::Owner;
using Common::Utils::ResManager;
using Game::GameScheduler;

// Packs a small content tree once, opens it under a new engine for each test and steps frames to
// watch GameScheduler start queued loads. A load queued with ResManager waits in WaitPool until
// the scheduler takes it, up to a hundred a frame, and calls back when it is done. The scheduler's
// first Reset also starts the device layer and the crash-report service and queues the text table.
// Quitting empties the pool twice, and the dropped loads never call back.
constexpr int kKeys = 250;
// Pads to three digits, so 7 gives Assets/Res/Text/K007.txt. The same string names the source file
// and the key to load, so both sides must use this function.
std::string Key(int i) {
  char name[40];
  std::snprintf(name, sizeof name, "Assets/Res/Text/K%03d.txt", i);
  return name;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The English text table and kKeys small texts in one package bundle, packed once per program.
struct Packed {
  testsupport::TempDir dir;
  // Initialised from dir, so it must stay declared after it: members are constructed in
  // declaration order.
  std::filesystem::path package = dir.File("package");

  Packed() {
    const auto src = dir.File("src");
    WriteFile(src / "content.json",
              R"({ "version": "1.0.0", "groups": [ { "bundle": "text", "include": ["Assets/Res/Text/**"] } ] })");
    WriteFile(src / "version.txt", "return { app_ver = \"1.0.0\" }\n");
    WriteFile(src / "build_settings.json", "{}\n");
    WriteFile(src / "Resources/Templates/Empty.template.json", R"({"name": "Empty"})");
    WriteFile(src / "Assets/Res/Text/English.txt", R"({"keys": ["LC_WORD_OK"], "values": ["OK"]})");
    for (int i = 0; i < kKeys; ++i) WriteFile(src / Key(i), "text");
    // The paths are in single quotes so that spaces in them survive the command line.
    auto built = testsupport::RunCommand(std::string("'") + CONTENTC_BINARY + "' build '" + src.string() + "' --package '" +
                                         package.string() + "' --server '" + dir.File("server").string() + "'");
    // Records a failure with the tool's error output but does not stop, so the object is still
    // constructed.
    if (built.exit_code != 0) ADD_FAILURE() << built.err;
  }
  static const Packed& Get() {
    // Built on the first call and kept until the program ends, so the temporary folder stays
    // available to later tests.
    static Packed packed;
    return packed;
  }
};

class GameSchedulerTest : public DiagnosticsTest {
 protected:
  GameSchedulerTest() {
    // Replaces the package root that the boot fixture set, so the files must be initialised again
    // before the content system opens them.
    engine_->packageFiles().SetRoot(Packed::Get().package);
    engine_->packageFiles().Initialize();
    // Expected to be finished on return, with no frame stepped.
    EXPECT_TRUE(engine::ContentSystem::Instance().InitializeAsync().IsDone());
    Common::Extend::KeyedAssetsEx::Init();
  }
  static ResManager* res() { return ResManager::Instance(); }
  void QueueKeys() {
    // Counts finished loads, not started ones; WaitPool shows what has not been started.
    for (int i = 0; i < kKeys; ++i) res()->ALoadAsync(Key(i), Owner("test"), [this](const engine::OperationHandle&) { ++loaded_; });
  }
  int loaded_ = 0;
};

// Records the wait pool at quit, then queues one more load (after the scheduler's own quit hook).
class QuitProbe : public engine::Component {
  ENGINE_COMPONENT("Tests.QuitProbe")

 public:
  // Static, so the test can read it after the component has gone.
  static inline size_t pool_at_quit = 0;

 protected:
  void OnApplicationQuit() override {
    pool_at_quit = ResManager::Instance()->WaitPool.size();
    ResManager::Instance()->ALoadAsync(Key(0), Owner("late"), nullptr);
  }
};

TEST_F(GameSchedulerTest, NothingQueuedStartsBeforeTheSchedulerExists) {
  QueueKeys();
  Step(3);
  EXPECT_EQ(res()->WaitPool.size(), size_t(kKeys));
  EXPECT_FALSE(engine::CrashReportService::IsInitialized());
}

TEST_F(GameSchedulerTest, TheFirstResetStartsTheServicesOnceAndLoadsTheDeviceLanguageTable) {
  ASSERT_EQ(Game::Plat::DeviceUtil::m_Device, nullptr);
  GameScheduler* scheduler = GameScheduler::Instance();
  scheduler->Reset();
  EXPECT_TRUE(scheduler->Initialize);
  EXPECT_NE(Game::Plat::DeviceUtil::m_Device, nullptr) << "the device layer was started";
  EXPECT_TRUE(engine::CrashReportService::IsInitialized());
  EXPECT_TRUE(engine::CrashReportService::UncaughtExceptionHandlerEnabled());
  EXPECT_EQ(LocalizationManager::curLanguage, "English");
  EXPECT_EQ(res()->WaitPool.size(), 1u) << "the table's load waits for the scheduler's frame";

  // A marker: after the second Reset it must still be the only report.
  engine::CrashReportService::ReportException("custom_probe", "t", "s");
  GameScheduler::Instance()->Reset();
  EXPECT_EQ(GameScheduler::Instance(), scheduler);
  EXPECT_EQ(engine::CrashReportService::Reports().size(), 1u) << "the service was not started again";
  EXPECT_EQ(GameScheduler::GlobalGameObject()->GetComponents<GameScheduler>().size(), 1u);

  // Leaves as soon as the table is in and gives up after five frames, so a load that never ends
  // fails the next check instead of hanging.
  for (int i = 0; i < 5 && !LocalizationManager::Initialize; ++i) Step();
  EXPECT_EQ(LocalizationManager::Instance()->GetValue(std::string("LC_WORD_OK")), "OK");
}

TEST_F(GameSchedulerTest, EachFrameStartsAtMostOneHundredQueuedLoads) {
  GameScheduler::Instance()->Reset();
  res()->Reset();  // leave only this test's loads in the pool
  QueueKeys();
  // 250 queued loads less 100 a frame: 150, then 50, and the third frame takes the remaining 50.
  const size_t expected[] = {150, 50, 0};
  for (size_t left : expected) {
    Step();
    EXPECT_EQ(res()->WaitPool.size(), left);
  }
  // The pool is empty once the last loads have started; this extra frame lets them finish and call
  // back.
  Step();
  EXPECT_EQ(loaded_, kKeys);
}

TEST_F(GameSchedulerTest, QuitResetsThePoolInTheQuitHookAndAgainWhenTheSchedulerIsDestroyed) {
  GameScheduler::Instance()->Reset();
  Step(3);  // the table is in
  // Added after the scheduler, so that its quit hook runs after the scheduler's.
  engine::GameObject::Create("probe")->AddComponent<QuitProbe>();
  QueueKeys();
  // A value the pool cannot have here, so a 0 afterwards proves that the probe's hook ran.
  QuitProbe::pool_at_quit = 99;
  engine_->Quit();
  EXPECT_EQ(QuitProbe::pool_at_quit, 0u) << "the scheduler's quit hook ran first and emptied the pool";
  EXPECT_TRUE(res()->WaitPool.empty()) << "the load queued after it was dropped when the scheduler was destroyed";
  EXPECT_EQ(loaded_, 0);
}

}  // namespace
}  // namespace diagtest
