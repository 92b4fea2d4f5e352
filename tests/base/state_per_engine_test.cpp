// Framework state that is not a service of its own (caches, run state, what a run configures) ends
// with its engine: a new engine starts from the defaults without anyone putting them back.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "base/build_settings.h"
#include "boot/exception_manager.h"
#include "boot/game_launcher.h"
#include "boot/localization_manager.h"
#include "net/aes.h"
#include "net/downloader.h"
#include "net/http_manager.h"
#include "platform/device_util.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using Common::Utils::HTTPManager;
using Game::Plat::DeviceUtil;

// Runs a table of paired steps over framework state: one changes a value under the current engine,
// the other tells whether the default is back. Each row is checked twice, first with the change in
// force and then after engine_ has been replaced, which is the only reset between the two. The
// rows run in sequence, so each starts on the engine that the row before it left behind. A
// separate test without the fixture reads the same kind of state once no engine is left.
class StatePerEngineTest : public testsupport::EngineTest {
 protected:
  StatePerEngineTest() { UseData(); }
  // Every engine of the test reads the same (empty) data folder.
  void UseData() { engine_->application().persistentDataPath = data_.path().string(); }

  testsupport::TempDir data_;
};

TEST_F(StatePerEngineTest, WhatOneEngineCachedOrWasGivenIsGoneUnderTheNext) {
  struct Case {
    const char* name;
    std::function<void()> configure;
    // True when the default is in place. It has to be false right after configure and true under
    // the next engine.
    std::function<bool()> fresh;
  };
  const Case cases[] = {
      {"download record in memory",
       [] {
         Common::Utils::Downloader::CachedList().Set("probe", std::make_shared<Common::Utils::DownloadItem>());
       },
       [] { return !Common::Utils::Downloader::CachedList().Contains("probe"); }},
      {"header table replaced before first use", [] { HTTPManager::SetHEADERS(Common::Utils::StringMap{}); },
       [] { return HTTPManager::HEADERS().Contains("User-Agent"); }},
      {"header table changed in place", [] { HTTPManager::HEADERS().Set("probe", "1"); },
       [] { return !HTTPManager::HEADERS().Contains("probe"); }},
      {"current language",
       [] {
         LocalizationManager::curLanguage = "English";
         LocalizationManager::Initialize = true;
         LocalizationManager::Localizers.AddListener([] {});
       },
       [] {
         // All three values must be back for this to hold, while a single changed one is enough to
         // make it false before the engine is replaced.
         return LocalizationManager::curLanguage == "ChineseSimplified" && !LocalizationManager::Initialize &&
                LocalizationManager::Localizers.ListenerCount() == 0;
       }},
      {"script exception callback",
       [] { Common::Utils::ExceptionManager::SetExceptionCallback([](const std::string&, const std::string&) {}); },
       [] { return !Common::Utils::ExceptionManager::m_exceptionToLua; }},
      {"offline switch", [] { Game::GameLauncher::SetOffline(true); }, [] { return !Game::GameLauncher::Offline(); }},
      {"cipher settings", [] { Common::Utils::AES::SetCipherSettings("probe-passphrase", "probe-vector"); },
       [] { return !Common::Utils::AES::IsConfigured(); }},
      {"build settings",
       [] {
         Game::BuildSettings settings;
         settings.app_version = "9.9.9";
         Game::BuildSettings::Set(settings);
       },
       [] { return Game::BuildSettings::Current().app_version == Game::BuildSettings().app_version; }},
      {"platform and its device",
       [] {
         DeviceUtil::UsePlatform("ios");
         DeviceUtil::Device();
         DeviceUtil::UIHeight = 640;
       },
       [] { return DeviceUtil::Platform() == "linux" && !DeviceUtil::m_Device && DeviceUtil::UIHeight == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.configure();
    // Without this check a configure step that had no effect would pass the row, since the default
    // would never have left.
    EXPECT_FALSE(c.fresh()) << "the state holds under its own engine";
    // The new engine is constructed while the old one still exists; the assignment then destroys
    // the old one.
    engine_ = std::make_unique<engine::Engine>();
    UseData();
    EXPECT_TRUE(c.fresh());
  }
}

// A plain TEST, because the fixture would keep an engine current throughout.
TEST(NoEngineState, BuildSettingsAndPlatformReadAsDefaults) {
  { engine::Engine gone; }
  ASSERT_FALSE(engine::Engine::HasCurrent());
  EXPECT_EQ(Game::BuildSettings::Current().first_scene, Game::BuildSettings().first_scene);
  EXPECT_EQ(DeviceUtil::Platform(), "linux");
  // Reading falls back to defaults without an engine, but writing throws, so settings can be given
  // only once an engine exists.
  EXPECT_THROW(Game::BuildSettings::Set({}), std::logic_error);
}

}  // namespace
