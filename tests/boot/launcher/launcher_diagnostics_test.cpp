// The launcher's catalog diagnostic: its log lines with the server's catalog unchanged and changed.
#include "base/coroutine_controller.h"
#include "engine/content/content_system.h"
#include "engine/content/integrity.h"
#include "tests/boot/launcher/launcher_fixture.h"

namespace launchertest {
namespace {

using Diagnostics = LauncherTest;

TEST_F(Diagnostics, TestKeyedCountsTheCatalogsToUpdateAndUpdatesThem) {
  Boot();
  ASSERT_TRUE(RunToGame()) << LogText();
  // The diagnostic's own lines, in order, once it has ended.
  auto run = [&](const char* lastLine) {
    log_->Clear();
    Common::Utils::CoroutineController::Instance()->StartTask(launcher().TestKeyed());
    EXPECT_TRUE(StepUntil([&] { return log_->Contains(lastLine); })) << LogText();
    std::vector<std::string> lines;
    for (const auto& line : log_->lines) {
      for (const char* own : {"CheckForCatalogUpdates", "need update catalog:", "Update Start", "Update Finish"}) {
        if (line.message.rfind(own, 0) == 0) lines.push_back(line.message);
      }
    }
    return lines;
  };

  EXPECT_EQ(run("need update catalog:0"), (std::vector<std::string>{"CheckForCatalogUpdates", "need update catalog:0"}));
  const std::size_t fetched = server_.RequestsTo("/cdn/catalog_1.0.0.json").size();

  // The server publishes a changed catalog: the one the launcher loaded from its cache is behind.
  const std::string changed = ReadText(Game().server / "catalog_1.0.0.json") + "\n";
  const std::string hash = engine::Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(changed.data()), changed.size()));
  server_.Route("/cdn/catalog_1.0.0.hash", testsupport::Reply{.body = hash});
  server_.Route("/cdn/catalog_1.0.0.json", testsupport::Reply{.body = changed});
  EXPECT_EQ(run("Update Finish"), (std::vector<std::string>{"CheckForCatalogUpdates", "need update catalog:1", "Update Start", "Update Finish"}));
  EXPECT_EQ(server_.RequestsTo("/cdn/catalog_1.0.0.json").size(), fetched + 1);
  const auto& locators = engine::ContentSystem::Instance().ResourceLocators();
  ASSERT_EQ(locators.size(), 1u);
  EXPECT_EQ(locators[0]->Origin()->hash, hash);
  EXPECT_EQ(log_->Messages(engine::LogKind::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace launchertest
