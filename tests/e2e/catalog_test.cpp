// The catalog check across starts: a cached catalog changed on disk is fetched again, and a package
// that carries the server's catalog and bundles seeds the cache without any download.
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/launcher_client.h"

namespace e2e {
namespace {

using E2ECatalog = E2ETest;

TEST_F(E2ECatalog, ACachedCatalogChangedOnDiskIsFetchedAgain) {
  ClientRun first = Run();
  ASSERT_TRUE(first.Has("Main.Init")) << first.Text();
  const fs::path cached = CacheFolder() / "catalog_1.0.0.json";
  ASSERT_EQ(ReadText(cached), ReadText(server_ / "catalog_1.0.0.json"));
  testsupport::launcher::WriteFile(cached, ReadText(cached) + " ");

  ClientRun second = Run();
  EXPECT_TRUE(second.Has("Main.Init")) << second.Text();
  EXPECT_EQ(Answered("/catalog_1.0.0.json"), 2u);
  EXPECT_EQ(ReadText(cached), ReadText(server_ / "catalog_1.0.0.json")) << "the changed copy was replaced";
  EXPECT_EQ(Answered(".bundle"), 2u) << "the bundles themselves were fine";
  EXPECT_FALSE(second.Has("auto-confirm:")) << second.Text();
}

TEST_F(E2ECatalog, APackageCarryingTheServersContentSeedsTheCacheAndDownloadsNothing) {
  // An application shipped with the server's whole current content: its catalog, hash and bundles.
  for (const std::string& name : testsupport::launcher::BundlesIn(server_)) {
    fs::copy_file(server_ / name, package_ / "aa" / name, fs::copy_options::overwrite_existing);
  }
  fs::copy_file(server_ / "catalog_1.0.0.json", package_ / "aa/catalog.json", fs::copy_options::overwrite_existing);
  fs::copy_file(server_ / "catalog_1.0.0.hash", package_ / "aa/catalog.hash", fs::copy_options::overwrite_existing);

  ClientRun run = Run();
  EXPECT_TRUE(run.Has("Main.Init")) << run.Text();
  EXPECT_FALSE(run.Has("auto-confirm:")) << run.Text();
  EXPECT_EQ(Answered("/catalog_1.0.0.json"), 0u) << "no catalog download";
  EXPECT_EQ(Answered(".bundle"), 0u) << "nothing downloaded";
  EXPECT_EQ(ReadText(CacheFolder() / "catalog_1.0.0.json"), ReadText(server_ / "catalog_1.0.0.json"));
}

}  // namespace
}  // namespace e2e
