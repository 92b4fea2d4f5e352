// The redirect transform: package, download-cache and server addresses of bundles, with their log
// lines, and content bases that are not HTTPS refused.
#include "net/download_item.h"
#include "tests/resources/res_fixture.h"

namespace restest {
namespace {

using Common::Extend::KeyedAssetsEx;

// Examines how TransformFunc turns a bundle's location into the address it is read from: the
// package, the download manager's file or the content base. The server's catalog is parsed
// separately into server_catalog_, so locations can be tried without switching the active catalog.
// The content base and the downloader switch are state that the transform reads at each call, so a
// test sets them first.
class ResRedirect : public ResTest {
 protected:
  ResRedirect() {
    auto catalog = engine::ContentCatalogData::Parse(ReadText(packed().server / "catalog_1.0.0.json"));
    server_catalog_ = catalog->CreateLocator();
  }
  // A bundle's location in the server's catalog, by stable name ("scripts.bundle").
  engine::ResourceLocationPtr ServerBundle(const std::string& stable) const {
    for (const auto& [key, locations] : server_catalog_->Locations()) {
      // The catalog lists plain assets too. Their options are null, and the check below skips
      // them.
      const auto* options = engine::BundleOptionsOf(*locations[0]);
      if (options && options->bundleName == stable) return locations[0];
    }
    ADD_FAILURE() << "no bundle " << stable;
    return nullptr;
  }
  // The same location with another CRC (an updated bundle of the same name).
  static engine::ResourceLocationPtr WithCrc(const engine::ResourceLocationPtr& location, std::uint32_t crc) {
    // The options are copied before the change because the original ones still belong to
    // server_catalog_.
    auto options = std::make_shared<engine::BundleRequestOptions>(*engine::BundleOptionsOf(*location));
    options->crc = crc;
    return std::make_shared<engine::BasicResourceLocation>(location->PrimaryKey(), location->InternalId(), location->ProviderId(),
                                                           location->Type(), location->Dependencies(), options);
  }
  // The download manager fetches the bundle into its cache, as the launcher's custom download does.
  void DownloadWithManager(const engine::ResourceLocationPtr& bundle) {
    const auto* options = engine::BundleOptionsOf(*bundle);
    // The URL is built just as the redirect builds a server address. The cached file is looked up
    // by URL and hash, so another spelling of the URL would not find it.
    auto item = std::make_shared<Common::Utils::DownloadItem>(Cdn() + "/" + options->bundleName, "", options->hash, options->crc,
                                                              options->bundleSize);
    auto result = Common::Utils::Downloader::CreateDownload({item});
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(StepUntil([&] { return result.IsDone(); }));
    ASSERT_TRUE(result.IsSuccess());
  }

  std::shared_ptr<engine::ResourceLocationMap> server_catalog_;
};

TEST_F(ResRedirect, BundlesAreAddressedInThePackageTheCacheOrOnTheServer) {
  const std::string runtime = content().RuntimePath();
  const auto text = ServerBundle("text.bundle");
  const auto scripts = ServerBundle("scripts.bundle");
  struct Case {
    std::string what;
    std::string base;  // the content base URL; "cdn" for the test server's
    engine::ResourceLocationPtr location;
    std::string address;
  };
  // The package wins only while its CRC matches: text.bundle with its own CRC stays in the
  // package, with 12345 it moves to the server. Without a content base there is no server to
  // prefer, so 12345 gives the package path again, and scripts.bundle becomes an empty base plus
  // "/scripts.bundle".
  const std::vector<Case> cases = {
      {"a package bundle with the package's CRC", "cdn", text, runtime + "/text.bundle"},
      {"a package bundle updated on the server", "cdn", WithCrc(text, 12345), Cdn() + "/text.bundle"},
      {"a remote bundle", "cdn", scripts, Cdn() + "/scripts.bundle"},
      {"no content base: a package bundle whatever its CRC", "", WithCrc(text, 12345), runtime + "/text.bundle"},
      {"no content base: a bundle the package lacks", "", scripts, "/scripts.bundle"},
  };
  for (const Case& c : cases) {
    SetContentBase(c.base == "cdn" ? Cdn() : c.base);
    // The log is compared as a whole below, exactly two lines in this order, so lines from the
    // setup or an earlier case must go.
    log_->Clear();
    EXPECT_EQ(KeyedAssetsEx::TransformFunc(*c.location), c.address) << c.what;
    EXPECT_EQ(log_->Messages(engine::LogKind::Log),
              (std::vector<std::string>{"Source Path->" + c.location->InternalId(), "Redirect Path->" + c.address}))
        << c.what;
  }
  auto plain = content().Locate(kEnglish)[0];
  log_->Clear();
  EXPECT_EQ(KeyedAssetsEx::TransformFunc(*plain), plain->InternalId()) << "not a bundle: unchanged, no log";
  EXPECT_TRUE(log_->lines.empty());
}

TEST_F(ResRedirect, ABundleTheDownloadManagerHoldsIsReadFromItsFile) {
  LoadRemoteCatalog();
  const auto scripts = ServerBundle("scripts.bundle");
  DownloadWithManager(scripts);
  const std::string cached = Common::Utils::Downloader::GetUrlCachedPath(Cdn() + "/scripts.bundle", engine::BundleOptionsOf(*scripts)->hash);
  ASSERT_TRUE(fs::exists(cached));

  // The downloaded file exists under both settings, so the switch alone decides between the two
  // addresses.
  SetCustomDownloader(false);
  EXPECT_EQ(KeyedAssetsEx::TransformFunc(*scripts), Cdn() + "/scripts.bundle") << "switch off: the server's address";
  SetCustomDownloader(true);
  EXPECT_EQ(KeyedAssetsEx::TransformFunc(*scripts), cached);
  EXPECT_TRUE(log_->Contains("Redirect Path->" + cached));

  // Counted after the manager's own download, so an unchanged number means that the load sent no
  // request for the bundle.
  const std::size_t fetched = server_.RequestsTo("/cdn/scripts.bundle").size();
  auto text = res()->ALoadSyncEx<engine::TextAsset>(kMain);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "return { name = 'Main' }\n");
  EXPECT_EQ(server_.RequestsTo("/cdn/scripts.bundle").size(), fetched) << "read from the downloaded file";
}

TEST_F(ResRedirect, AContentBaseThatIsNotHttpsIsRefused) {
  LoadRemoteCatalog();
  // The base changes after the catalog is loaded, so the refusal concerns the bundles and kMain
  // can still be located.
  SetContentBase("http://127.0.0.1:" + std::to_string(server_.port()) + "/cdn");
  const auto scripts = ServerBundle("scripts.bundle");
  // Called for its log line; the returned address is not looked at.
  KeyedAssetsEx::TransformFunc(*scripts);
  EXPECT_TRUE(log_->Contains("Refused content base URL http://127.0.0.1:" + std::to_string(server_.port()) +
                            "/cdn: remote content is fetched over HTTPS only"));

  auto load = content().LoadAssetAsync(kMain);
  ASSERT_TRUE(StepUntil([&] { return load.IsDone(); }));
  EXPECT_EQ(load.Status(), engine::OperationStatus::Failed);
  // The refused load sent nothing at all: the single request is the one LoadRemoteCatalog made
  // before the base changed.
  EXPECT_EQ(server_.RequestCount(), 1u) << "only the catalog was fetched";

  // The load above went through the engine's own download. This is the other way out, where the
  // cull must refuse the address before a download item can be made from it.
  SetCustomDownloader(true);
  std::vector<engine::ResourceLocationPtr> keyList;
  res()->CullAndConvertValidKeyList(&server_catalog_->Locations(), keyList);
  EXPECT_TRUE(keyList.empty()) << "nothing is handed to the download manager over plain HTTP";
  EXPECT_TRUE(log_->Contains("Refused to download http://127.0.0.1:"));
}

}  // namespace
}  // namespace restest
