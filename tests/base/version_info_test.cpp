// The version-record getters: values, defaults and the server-then-local fall-back.
#include <gtest/gtest.h>

#include "base/game_define.h"
#include "tests/boot/boot_fixture.h"

using Game::GameDefine;
using Game::VersionInfo;

namespace {

// Feeds version records to VersionInfo and checks what its getters, and the GameDefine values that
// depend on them, give back. UseRecord writes the local record and swaps in a fresh engine, whose
// first read then finds it; a server record is supplied by assigning TarStr. Where both records
// are present the server's key is preferred, then the local one, then a default. Settings and the
// data path go with the engine, so a test that swaps engines has to set them again afterwards.
class VersionInfoTest : public testsupport::BootTest {};

// The values checked differ from the defaults, so a getter that fell back would show. The gateway
// "pub" selects the entry of that name; the "dev" entry carries the default locale and debug
// value, so reading the wrong entry would show too. The space in the channel is expected to be
// dropped, giving "TapTap".
const char* kFullRecord = R"(-- a launch record
return {
    app_ver = "2.3.4", min_ver = "2.0.0", res_ver = "1200", date = "2026-12-01",
    channel = "Tap Tap", enable_update = "true", iOSAppID = "42", showFps = "true", frameRate = "30",
    gateway = "pub",
    gatelist = {
        pub = { locale = "en_pub", device = "android", platform = "gp", isDebug = "false", },
        dev = { locale = "cn_dev", isDebug = "true", },
    },
})";

}  // namespace

TEST_F(VersionInfoTest, LocalGettersReadTheRecordOrFallBack) {
  struct Case {
    const char* record;
    std::string app, res, channel, frame, locale, device, platform;
    bool update, fps, debug;
  };
  // In the second row "True" with a capital is expected to read as false. In the third the gate
  // list does hold isDebug = "false", but under a name the gateway does not give, so debug stays
  // at its default of true.
  const Case cases[] = {
      {kFullRecord, "2.3.4", "1200", "TapTap", "30", "en_pub", "android", "gp", true, true, false},
      // no "gateway": the gate getters give their defaults
      {"return { app_ver = \"1.1\", enable_update = \"True\", }", "1.1", "1000", "Default", "60", "cn_dev", "iphone",
       "uqa", false, false, true},
      // a gateway that names no entry
      {"return { gateway = \"x\", gatelist = { y = { isDebug = \"false\", }, }, }", "1.0.0", "1000", "Default", "60",
       "cn_dev", "iphone", "uqa", false, false, true},
      // malformed: no braces at all
      {"app_ver = 3", "1.0.0", "1000", "Default", "60", "cn_dev", "iphone", "uqa", false, false, true},
  };
  for (const Case& c : cases) {
    // Comes before the reads because it replaces the engine; otherwise the record of the previous
    // row could still answer.
    UseRecord(c.record);
    SCOPED_TRACE(c.record);
    EXPECT_EQ(VersionInfo::AppVer(), c.app);
    EXPECT_EQ(VersionInfo::ResVer(), c.res);
    EXPECT_EQ(VersionInfo::Channel(), c.channel);
    EXPECT_EQ(VersionInfo::FrameRate(), c.frame);
    EXPECT_EQ(VersionInfo::Locale(), c.locale);
    EXPECT_EQ(VersionInfo::Device(), c.device);
    EXPECT_EQ(VersionInfo::Platform(), c.platform);
    EXPECT_EQ(VersionInfo::EnableUpdate(), c.update);
    EXPECT_EQ(VersionInfo::ShowFps(), c.fps);
    EXPECT_EQ(VersionInfo::IsDebug(), c.debug);
  }
}

TEST_F(VersionInfoTest, MalformedRecordLogsAndGivesDefaults) {
  UseRecord("this is not a table");
  EXPECT_EQ(VersionInfo::AppVer(), "1.0.0");
  EXPECT_FALSE(log_->lines.empty());
}

TEST_F(VersionInfoTest, ServerRecordWinsWhereItHasTheKey) {
  UseRecord("return { res_ver = \"1100\", date = \"d1\", }");
  EXPECT_EQ(VersionInfo::ResVer(), "1100");  // no server record yet
  // Neither record has these keys at this point, so true is the default for both getters.
  EXPECT_TRUE(VersionInfo::ClearCache());
  EXPECT_TRUE(VersionInfo::CustomDownloader());
  // Set after ResVer has already been read without a server record, so this also checks that the
  // earlier absence is not remembered.
  VersionInfo::TarStr = "return { res_ver = \"1300\", clear_cache = \"false\", app_ver = \"9.0\", min_ver = \"2.0\", }";
  EXPECT_EQ(VersionInfo::ResVer(), "1300");
  EXPECT_EQ(VersionInfo::Date(), "d1");  // server lacks it: the local value
  EXPECT_FALSE(VersionInfo::ClearCache());
  // NewVer and SerVer take the server's app_ver and min_ver, not keys of their own names.
  EXPECT_EQ(VersionInfo::NewVer(), "9.0");
  EXPECT_EQ(VersionInfo::SerVer(), "2.0");
  VersionInfo::TarStr = "return { res_ver = \"9999\", }";
  EXPECT_EQ(VersionInfo::ResVer(), "1300");  // once parsed the server record stays
}

TEST_F(VersionInfoTest, NoRecordAnywhereGivesDefaultsAndLooksAgainLater) {
  EXPECT_EQ(VersionInfo::Data(), nullptr);
  EXPECT_FALSE(VersionInfo::EnableUpdate());
  EXPECT_TRUE(VersionInfo::IsDebug());
  EXPECT_EQ(VersionInfo::ResVer(), "1000");
  // The engine is not replaced here: a failed lookup must not be kept, so the same engine finds
  // the record once it is written.
  WritePackageFile("aa/version.txt", "return { app_ver = \"5.0\", }");
  EXPECT_EQ(VersionInfo::AppVer(), "5.0");
}

TEST_F(VersionInfoTest, LanguagesAndServerListsFollowTheDevice) {
  struct Case {
    const char* device;
    const char* simple;
    const char* full;
  };
  const Case cases[] = {{"Chinese", "cn", "ChineseSimplified"},
                        {"ChineseSimplified", "cn", "ChineseSimplified"},
                        {"English", "en", "English"},
                        {"ChineseTraditional", "en", "English"},
                        {"Unknown", "en", "English"}};
  // One engine serves all rows, so the language getters must follow the current device language
  // instead of keeping their first answer.
  for (const Case& c : cases) {
    engine_->application().systemLanguage = c.device;
    EXPECT_EQ(GameDefine::SimpleLanguage(), c.simple) << c.device;
    EXPECT_EQ(GameDefine::FullLanguage(), c.full) << c.device;
  }
  Game::BuildSettings settings;
  settings.server_list_dev = {"https://dev/list"};
  settings.server_list_pub = {"https://pub/list"};
  UseRecord("return { gateway = \"g\", gatelist = { g = { isDebug = \"false\", }, }, }");
  // Has to follow UseRecord, which swaps the engine and applies the fixture's own settings_
  // instead of this local object.
  Game::BuildSettings::Set(settings);
  // The record's isDebug = "false" selects the public list; with the default of true it would be
  // the dev list.
  EXPECT_EQ(GameDefine::CDN(), settings.server_list_pub);
  EXPECT_EQ(GameDefine::ASSET_CACHED_PATH(), (package_.path() / "data").string() + "/content-cache");
}

namespace {

TEST_F(VersionInfoTest, EverythingGameDefineHoldsEndsWithItsEngine) {
  Game::BuildSettings settings;
  settings.server_list_dev = {"https://dev/list"};
  // No gate entry, so debug defaults to true and CDN gives the dev list.
  UseRecord("return { res_ver = \"1100\", }");
  Game::BuildSettings::Set(settings);
  EXPECT_EQ(GameDefine::CDN(), settings.server_list_dev);
  GameDefine::ASSETS_CDN_URL = "https://cdn";
  VersionInfo::TarStr = "return { res_ver = \"1300\", }";
  EXPECT_EQ(VersionInfo::ResVer(), "1300");

  // The package folder outlives the engine, so the new engine would otherwise read this file again
  // and ResVer would give 1100 instead of 1000.
  std::filesystem::remove(package_.File("aa/version.txt"));
  engine_ = std::make_unique<engine::Engine>();
  PrepareEngine();
  settings.server_list_dev = {"https://other/list"};
  Game::BuildSettings::Set(settings);
  // Set after PrepareEngine, which points the path at the package's data folder.
  engine_->application().persistentDataPath = "/elsewhere";
  EXPECT_EQ(GameDefine::ASSETS_CDN_URL, "");
  EXPECT_FALSE(VersionInfo::TarStr);
  EXPECT_FALSE(VersionInfo::SrcStr);
  EXPECT_EQ(VersionInfo::ResVer(), "1000") << "neither record of the first engine is read";
  EXPECT_EQ(GameDefine::CDN(), settings.server_list_dev);
  EXPECT_EQ(GameDefine::ASSET_CACHED_PATH(), "/elsewhere/content-cache");
}

}  // namespace
