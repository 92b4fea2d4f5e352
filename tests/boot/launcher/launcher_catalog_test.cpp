// The catalog check: a cached catalog is trusted only while its MD5 matches the hash beside it, the
// built-in catalog seeds an empty cache, and a changed catalog may empty the bundle cache first.
#include "engine/content/integrity.h"
#include "tests/boot/launcher/launcher_fixture.h"

namespace launchertest {
namespace {

using CatalogCheck = LauncherTest;

TEST_F(CatalogCheck, ACachedCatalogChangedOnDiskIsFetchedAgain) {
  Boot();
  ASSERT_TRUE(RunToGame()) << LogText();
  const fs::path cached = CacheFolder() / "catalog_1.0.0.json";
  ASSERT_TRUE(fs::exists(cached));
  EXPECT_EQ(ReadText(CacheFolder() / "catalog_1.0.0.hash"), ReadText(Game().server / "catalog_1.0.0.hash"));
  WriteFile(cached, ReadText(cached) + " ");
  const std::size_t before = server_.RequestsTo("/cdn/catalog_1.0.0.json").size();

  Restart();
  log_->Clear();
  Boot();
  ASSERT_TRUE(RunToGame(/*confirm=*/false)) << LogText();
  EXPECT_EQ(server_.RequestsTo("/cdn/catalog_1.0.0.json").size(), before + 1);
  EXPECT_EQ(ReadText(cached), ReadText(Game().server / "catalog_1.0.0.json")) << "the damaged copy was replaced";
  EXPECT_EQ(RequestsEndingIn(".bundle"), 2u) << "the bundles themselves were fine";
}

TEST_F(CatalogCheck, TheBuiltInCatalogSeedsAnEmptyCacheWhenItIsTheServersCatalog) {
  // An application shipped with the server's whole current content: its catalog and its bundles.
  testsupport::TempDir copy;
  const fs::path package = copy.path() / "package";
  fs::copy(Game().package, package, fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(Game().server)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".bundle") fs::copy_file(entry.path(), package / "aa" / name);
  }
  fs::copy_file(Game().server / "catalog_1.0.0.json", package / "aa/catalog.json", fs::copy_options::overwrite_existing);
  fs::copy_file(Game().server / "catalog_1.0.0.hash", package / "aa/catalog.hash", fs::copy_options::overwrite_existing);
  Prepare(package);
  Boot();
  ASSERT_TRUE(RunToGame(/*confirm=*/false)) << LogText();
  EXPECT_EQ(server_.RequestsTo("/cdn/catalog_1.0.0.json").size(), 0u) << "no catalog download";
  EXPECT_EQ(ReadText(CacheFolder() / "catalog_1.0.0.json"), ReadText(Game().server / "catalog_1.0.0.json"));
  EXPECT_EQ(RequestsEndingIn(".bundle"), 0u);
}

TEST_F(CatalogCheck, AChangedCatalogEmptiesTheBundleCacheOnlyWhenTheServerAsks) {
  for (const bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "clear_cache true" : "clear_cache false");
    fs::remove_all(data_.path());  // a fresh install each round
    fs::create_directories(data_.path());
    Restart();
    const std::string record = std::string("custom_downloader = \"false\",\n    clear_cache = \"") + (clear ? "true" : "false") + "\"";
    ServerRecord(record);
    server_.Route("/cdn/catalog_1.0.0.hash", testsupport::Reply{.body = ReadText(Game().server / "catalog_1.0.0.hash")});
    Boot();
    ASSERT_TRUE(RunToGame()) << LogText();
    const std::size_t bundles = RequestsEndingIn(".bundle");

    Restart();
    ServerRecord(record);
    // A new catalog (the same entries, one byte more) under its own hash.
    const std::string changed = ReadText(Game().server / "catalog_1.0.0.json") + "\n";
    server_.Route("/cdn/catalog_1.0.0.json", testsupport::Reply{.body = changed});
    server_.Route("/cdn/catalog_1.0.0.hash", testsupport::Reply{.body = engine::Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(changed.data()), changed.size()))});
    log_->Clear();
    Boot();
    ASSERT_TRUE(RunToGame()) << LogText();
    EXPECT_EQ(RequestsEndingIn(".bundle"), bundles + (clear ? 2u : 0u));
  }
}

}  // namespace
}  // namespace launchertest
