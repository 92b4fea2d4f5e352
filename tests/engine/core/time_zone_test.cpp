// FixTimeZone names the zone the process already sees, and leaves a zone the user chose alone.
#include "engine/core/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace coretest {
namespace {

// Puts TZ back as it was when the test began.
class TimeZone : public ::testing::Test {
 protected:
  void TearDown() override {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  static std::string LocalTime(std::time_t at) {
    std::tm local{};
    ::localtime_r(&at, &local);
    char text[64];
    std::strftime(text, sizeof text, "%F %T %z %Z", &local);
    return text;
  }

 private:
  const std::optional<std::string> saved_ = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(TimeZone, ASetZoneIsLeftAlone) {
  ::setenv("TZ", "Etc/GMT+3", 1);
  engine::FixTimeZone();
  EXPECT_STREQ(std::getenv("TZ"), "Etc/GMT+3");
}

TEST_F(TimeZone, AnUnsetZoneIsNamedWithoutChangingTheLocalTime) {
  ::unsetenv("TZ");
  ::tzset();
  const std::time_t winter = 1700000000, summer = 1720000000;
  const std::string before[] = {LocalTime(winter), LocalTime(summer)};
  engine::FixTimeZone();
  ASSERT_NE(std::getenv("TZ"), nullptr);
  EXPECT_EQ(LocalTime(winter), before[0]);
  EXPECT_EQ(LocalTime(summer), before[1]);
}

}  // namespace
}  // namespace coretest
