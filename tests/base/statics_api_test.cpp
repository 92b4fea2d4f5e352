// Game.GameDefine's statics and the date and stopwatch operations of Common.Utils.TimeHelper, read
// and called from real Lua.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <chrono>
#include <memory>

#include "storage/time_helper.h"
#include "tests/support/lua_api_fixture.h"
#include "tests/support/engine_fixture.h"

using testing::HasSubstr;

namespace {

class GameDefineApiTest : public testsupport::EngineTest {
 protected:
  luaapitest::HostApiLua lua_;
};

TEST_F(GameDefineApiTest, EveryStaticIsVisible) {
  // UICanvas is left out: it needs a content package. Every other static reads as a value.
  lua_.Run(R"(
    local names = {"CDN", "SimpleLanguage", "FullLanguage", "ASSETS_CDN_URL", "ASSETS_BUNDLE_MANAGER_ROOT_NAME",
      "ASSET_UI_CANVAS", "ASSET_CACHED_PATH", "ASSET_CATALOG_INFO", "ASSET_CATALOG_HASH", "ASSET_VERSION_INFO_LOCAL",
      "ASSET_VERSION_INFO", "ASSET_LUA_MAP_FILES_BUILD", "ASSET_LUA_MAP_FILES", "arrDevCDN", "arrPubCDN",
      "LANGUAGE_AERA_FULL_NAME"}
    for _, name in ipairs(names) do
      assert(Game.GameDefine[name] ~= nil, name .. " reads as nil")
    end
  )");
  EXPECT_EQ(lua_.Str("Game.GameDefine.ASSET_CATALOG_INFO"), "aa/catalog.json");
}

TEST_F(GameDefineApiTest, LanguageNamesAreAMapOfCodeToFullName) {
  lua_.Run(R"(
    local names = Game.GameDefine.LANGUAGE_AERA_FULL_NAME
    local count = 0
    for _ in pairs(names) do count = count + 1 end
    assert(count == 2, "entries: " .. count)
    assert(names.cn == "ChineseSimplified", tostring(names.cn))
    assert(names.en == "English", tostring(names.en))
    -- each read is a fresh copy: a script changing it does not change the next read
    names.en = "changed"
    assert(Game.GameDefine.LANGUAGE_AERA_FULL_NAME.en == "English")
    local fresh = Game.GameDefine.LANGUAGE_AERA_FULL_NAME
    assert(fresh[Game.GameDefine.SimpleLanguage] == Game.GameDefine.FullLanguage)
  )");
}

class TimeHelperApiTest : public ::testing::Test {
 protected:
  void TearDown() override { Common::Utils::TimeHelper::SetClock(nullptr); }
  luaapitest::HostApiLua lua_;
};

TEST_F(TimeHelperApiTest, TimeWithTimeSpanGivesADateTable) {
  // A zone one hour ahead of UTC: the local epoch is 1970-01-01 00:00 UTC seen locally, 01:00.
  Common::Utils::TimeHelper::SetClock(std::make_shared<Common::Utils::ManualTimeHelperClock>(
      Common::Utils::UtcTime{}, std::chrono::hours(1)));
  struct Case {
    const char* call;
    const char* expected;  // year-month-day hour:min:sec.msec
  };
  const Case cases[] = {
      {"GetTimeWithTimeSpan(90061001, 0)", "1970-1-2 2:1:1.1"},       // milliseconds
      {"GetTimeWithTimeSpan(59.5, 1)", "1970-1-1 1:0:59.500"},         // seconds, fraction kept
      {"GetTimeWithTimeSpan(1.5, 4)", "1970-1-2 13:0:0.0"},            // days
      {"GetTimeWithTimeSpan(-2, 3)", "1969-12-31 23:0:0.0"},           // before the epoch
      {"GetTimeWithTimeSpan(12345, 7)", "1970-1-1 1:0:0.0"},           // an unknown unit: the epoch
  };
  for (const Case& c : cases) {
    lua_.Run(std::string("t = Common.Utils.TimeHelper.") + c.call);
    EXPECT_EQ(lua_.Str("string.format('%d-%d-%d %d:%d:%d.%d', t.year, t.month, t.day, t.hour, t.min, t.sec, "
                       "t.msec)"),
              c.expected)
        << c.call;
  }
  // Out of the calendar's range, or not a number at all: a Lua error, not a made-up date.
  EXPECT_NE(lua_.ErrorOf("Common.Utils.TimeHelper.GetTimeWithTimeSpan(1e300, 4)"), "");
  EXPECT_NE(lua_.ErrorOf("Common.Utils.TimeHelper.GetTimeWithTimeSpan(0/0, 0)"), "");
}

TEST_F(TimeHelperApiTest, FuncCostTimeTimesTheCallback) {
  // The callback spins until 5 ms of processor time passed: at least 5 ms of wall time.
  lua_.Run(R"(
    called = false
    cost = Common.Utils.TimeHelper.FuncCostTime(function()
      called = true
      local start = os.clock()
      while os.clock() - start < 0.005 do end
    end)
  )");
  EXPECT_EQ(lua_.Str("called"), "true");
  EXPECT_EQ(lua_.Str("cost >= 5 and cost < 5000"), "true") << lua_.Str("cost");
  EXPECT_EQ(lua_.Str("Common.Utils.TimeHelper.FuncCostTime(nil) >= 0"), "true");
  EXPECT_THAT(lua_.ErrorOf("Common.Utils.TimeHelper.FuncCostTime(function() error('inside the timed call') end)"),
              HasSubstr("inside the timed call"));
}

}  // namespace
