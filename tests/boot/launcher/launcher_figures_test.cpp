// The launcher's figures: version numbers, the number forms of its texts, catalog companion paths and
// the store pages of the forced update.
#include <gtest/gtest.h>

#include "base/build_settings.h"
#include "boot/game_launcher.h"
#include "boot/launcher_figures.h"
#include "tests/support/engine_fixture.h"

namespace launchertest {
namespace {

namespace figures = Game::LauncherFigures;

TEST(LauncherFigures, VersionNumbersWeighTheDigitRunsInOrder) {
  const struct {
    const char* text;
    std::int64_t number;
  } cases[] = {{"1.2.3", 10203}, {"1.2.4", 10204}, {"1.10.0", 11000}, {"1.9.9", 10909},
               {"2.0", 20000},   {"1.2.3.4", 10207}, {"", 0},        {"v", 0},
               {"99999999999.0", 2147483647LL * 10000}};
  for (const auto& c : cases) EXPECT_EQ(figures::VersionNumber(c.text), c.number) << c.text;
}

TEST(LauncherFigures, EachDigitRunIsLogged) {
  engine::ScopedLogCapture log;
  figures::VersionNumber("1.20.3");
  // An assertion that ends the test, because the next line indexes into the captured lines.
  ASSERT_EQ(log->lines.size(), 3u);
  EXPECT_EQ(log->lines[1].message, "Match: 20");
}

TEST(LauncherFigures, PercentagesKeepTwoDecimalsAndNeverRoundUp) {
  EXPECT_EQ(figures::PercentOf(0.5), 50);
  EXPECT_EQ(figures::General(figures::PercentOf(0.5)), "50");
  // Cut, not rounded: 49.999 percent shows as 49.99, so an unfinished download cannot read as a
  // full figure. Megabytes do round: 300541 / 1048576 is about 0.2866 and shows as 0.29.
  EXPECT_EQ(figures::General(figures::PercentOf(0.49999)), "49.99");
  EXPECT_EQ(figures::General(figures::PercentOf(0.125)), "12.5");
  EXPECT_EQ(figures::General(100), "100");
  EXPECT_EQ(figures::Megabytes(0), "0.00");
  EXPECT_EQ(figures::Megabytes(1048576 * 2.5), "2.50");
  EXPECT_EQ(figures::Megabytes(300541), "0.29");
}

TEST(LauncherFigures, CatalogCompanionsAreNamedFromTheCatalog) {
  EXPECT_EQ(figures::VersionUrlOf("https://cdn.example/game/catalog_1.0.0.json"), "https://cdn.example/game/version.txt");
  // An address without a catalog name in it comes back unchanged.
  EXPECT_EQ(figures::VersionUrlOf("https://cdn.example/none.txt"), "https://cdn.example/none.txt");
  EXPECT_EQ(figures::HashPathOf("/data/content-cache/catalog_1.0.0.json"), "/data/content-cache/catalog_1.0.0.hash");
  // The folder ends in "json" without a dot, so a replacement that took any character before
  // "json" would damage the path; only the file's extension may change.
  EXPECT_EQ(figures::HashPathOf("/data/xjson/catalog_1.json"), "/data/xjson/catalog_1.hash")
      << "a folder whose name matches is left alone";
}

class StorePages : public testsupport::EngineTest {};

TEST_F(StorePages, FollowTheChannel) {
  Game::BuildSettings settings;
  // The {0} is filled with the application's identifier; the Tap page has no such mark and is used
  // as it stands.
  settings.store_page_default = "https://store.example/app/{0}";
  settings.store_page_tap = "https://tap.example/game";
  Game::BuildSettings::Set(settings);
  engine_->application().identifier = "com.example.launcher";
  EXPECT_EQ(Game::GameLauncher::StorePageFor("Default"), "https://store.example/app/com.example.launcher");
  EXPECT_EQ(Game::GameLauncher::StorePageFor("Tap"), "https://tap.example/game");
  EXPECT_EQ(Game::GameLauncher::StorePageFor("Other"), "");
}

}  // namespace
}  // namespace launchertest
