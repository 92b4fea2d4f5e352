// TimeHelper: stamps, dates and zone texts on a fixed clock and zone, the 1970-offset behaviour, the stopwatch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "storage/time_helper.h"

using namespace std::chrono;
using namespace std::chrono_literals;
using Common::Utils::LocalDateTime;
using Common::Utils::ManualTimeHelperClock;
using Common::Utils::TimeHelper;
using Common::Utils::TimeTicks;
using Common::Utils::TimeType;
using Common::Utils::UtcTime;

namespace {

UtcTime Utc(year_month_day date, TimeTicks time = {}) { return UtcTime{sys_days{date}} + time; }
// local_days serves just to turn the date into a day count; no zone is applied, so the result is
// the wall-clock reading as written.
LocalDateTime Local(year_month_day date, TimeTicks time = {}) { return LocalDateTime{local_days{date}.time_since_epoch()} + time; }

class TimeHelperTest : public ::testing::Test {
 protected:
  // The clock is set for the whole process, while the test keeps its own pointer to the same
  // object and can move the time later on.
  TimeHelperTest() : clock_(std::make_shared<ManualTimeHelperClock>()) { TimeHelper::SetClock(clock_); }
  // Null brings back the default clock, which SystemClockTest relies on since it sets none itself.
  ~TimeHelperTest() override { TimeHelper::SetClock(nullptr); }

  // The zone's offset is `in1970` up to the end of 1970 and `now` after it.
  void SetZone(seconds in1970, seconds now) {
    const UtcTime endOf1970 = Utc(1971y / 1 / 1);
    // Captures by value because the clock keeps the rule after SetZone has returned. The first
    // instant of 1971 already gets the new offset.
    clock_->SetZoneRule([=](UtcTime at) { return at < endOf1970 ? in1970 : now; });
  }

  std::shared_ptr<ManualTimeHelperClock> clock_;
};

struct ClockCase {
  const char* name;
  UtcTime now;
  seconds offset1970;
  seconds offsetNow;
  // Local time now minus the local time of the epoch, rounded to whole seconds with halves going
  // to the even one. With +1 in 1970 and +0 now, 12:00 is measured from 01:00, so the stamp is
  // 3600 too small.
  double localStampSecond;  // GetCurrentTimeStamp(Second)
  // Truncated and independent of the zone: 12:00:00.999 gives 1706702400, where the local stamp
  // rounds up to 1706702401.
  double utcStampSecond;    // GetCurrentTimeStampSecond
  const char* ymdhms;
  const char* zone;
  // Whole hours with the minutes cut toward zero, so -3:30 gives -3 and not -4.
  int32_t zoneHours;
};

TEST_F(TimeHelperTest, StampsDatesAndZoneOnAFixedClock) {
  const ClockCase cases[] = {
      // Truncated UTC stamp, rounded local stamp.
      {"utc, just before a whole second", Utc(2024y / 1 / 31, 12h + 999ms), 0s, 0s, 1706702401, 1706702400,
       "20240131120000", "GMT+0", 0},
      {"half-way, even second stays", Utc(2024y / 1 / 31, 12h + 500ms), 0s, 0s, 1706702400, 1706702400,
       "20240131120000", "GMT+0", 0},
      {"half-way, odd second goes up", Utc(2024y / 1 / 31, 12h + 1s + 500ms), 0s, 0s, 1706702402, 1706702401,
       "20240131120001", "GMT+0", 0},
      // Same offset in 1970 and now: the local stamp equals the true time since the epoch.
      {"utc+8, local date is the next day", Utc(2024y / 1 / 31, 20h), 8h, 8h, 1706731200, 1706731200,
       "20240201040000", "GMT+8", 8},
      {"utc-5, local date is the day before", Utc(2024y / 1 / 1, 3h), -5h, -5h, 1704078000, 1704078000,
       "20231231220000", "GMT-5", -5},
      {"+5:30 drops the minutes", Utc(2024y / 1 / 31, 12h), 5h + 30min, 5h + 30min, 1706702400, 1706702400,
       "20240131173000", "GMT+5", 5},
      {"-3:30 truncates toward zero", Utc(2024y / 1 / 31, 12h), -3h - 30min, -3h - 30min, 1706702400, 1706702400,
       "20240131083000", "GMT-3", -3},
      // The zone's offset changed since January 1970: the local stamp is off by the difference (kept
      // on purpose), the UTC stamp is not.
      {"1970 at +1, winter now at +0", Utc(2024y / 1 / 31, 12h), 1h, 0s, 1706702400 - 3600, 1706702400,
       "20240131120000", "GMT+0", 0},
      {"1970 at +0, summer time now at +1", Utc(2024y / 7 / 1, 12h), 0s, 1h, 1719835200 + 3600, 1719835200,
       "20240701130000", "GMT+1", 1},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    clock_->SetUtcNow(c.now);
    SetZone(c.offset1970, c.offsetNow);
    EXPECT_EQ(TimeHelper::GetCurrentTimeStamp(TimeType::Second), c.localStampSecond);
    EXPECT_EQ(TimeHelper::GetCurrentTimeStampSecond(), c.utcStampSecond);
    EXPECT_EQ(TimeHelper::GetCurrentDateWithYMDHMS(), c.ymdhms);
    // The short date is the first eight characters of the long one, so one expected text covers
    // both.
    EXPECT_EQ(TimeHelper::GetCurrentDateWithYMD(), std::string(c.ymdhms, 8));
    EXPECT_EQ(TimeHelper::GetSysTimeZone(), c.zone);
    EXPECT_EQ(TimeHelper::GetSysGMTTimeZone(), c.zoneHours);
  }
}

TEST_F(TimeHelperTest, EachUnitOfBothStampFamilies) {
  // A tick is 100 ns, so 1234 ticks add 0.1234 ms to the 789 ms. The time lies past the middle of
  // its second, minute, hour and day, which makes truncated and rounded stamps differ in each of
  // those units.
  clock_->SetUtcNow(Utc(2024y / 1 / 31, 12h + 34min + 56s + 789ms + TimeTicks{1234}));
  SetZone(0s, 0s);
  struct Unit {
    TimeType type;
    // The UTC family has one function per unit, while the local family takes the unit as an
    // argument.
    double (*utc)();
    double exact;
    // The millisecond stamp keeps its fraction; the larger units are rounded, so day 19753.52
    // becomes 19754.
    double local;
  } units[] = {
      {TimeType::Millisecond, TimeHelper::GetCurrentTimeStampMillisecond, 1706704496789, 1706704496789.1234},
      {TimeType::Second, TimeHelper::GetCurrentTimeStampSecond, 1706704496, 1706704497},
      {TimeType::Minute, TimeHelper::GetCurrentTimeStampMinute, 28445074, 28445075},
      {TimeType::Hour, TimeHelper::GetCurrentTimeStampHour, 474084, 474085},
      {TimeType::Day, TimeHelper::GetCurrentTimeStampDay, 19753, 19754},
  };
  for (const Unit& unit : units) {
    SCOPED_TRACE(static_cast<int>(unit.type));
    EXPECT_EQ(unit.utc(), unit.exact);
    EXPECT_DOUBLE_EQ(TimeHelper::GetCurrentTimeStamp(unit.type), unit.local);
  }
  // A value outside the listed units gives 0 and does not throw.
  EXPECT_EQ(TimeHelper::GetCurrentTimeStamp(static_cast<TimeType>(7)), 0);
}

TEST_F(TimeHelperTest, TimeWithTimeSpanCountsFromTheLocalEpoch) {
  clock_->SetUtcNow(Utc(2024y / 1 / 31, 20h + 15min + 250ms));
  // Two different offsets show which one is used: the epoch is placed with the 1970 offset and
  // today's local time with the current one.
  SetZone(1h, 8h);
  // Midnight UTC on 1 January 1970 read 01:00 on a clock at +1.
  const LocalDateTime epoch = Local(1970y / 1 / 1, 1h);
  // With an unknown unit the amount is ignored and the bare epoch comes back.
  EXPECT_EQ(TimeHelper::GetTimeWithTimeSpan(123, static_cast<TimeType>(7)), epoch);
  EXPECT_EQ(TimeHelper::GetTimeWithTimeSpan(1.5, TimeType::Day), epoch + 36h);
  // Negative amounts go back before the epoch: 01:00 less two hours is 23:00 on the previous day.
  EXPECT_EQ(TimeHelper::GetTimeWithTimeSpan(-2, TimeType::Hour), Local(1969y / 12 / 31, 23h));
  // The inverse of the local stamp: today's local date and time.
  EXPECT_EQ(TimeHelper::GetTimeWithTimeSpan(TimeHelper::GetCurrentTimeStamp(TimeType::Millisecond), TimeType::Millisecond),
            Local(2024y / 2 / 1, 4h + 15min + 250ms));
  EXPECT_THROW(TimeHelper::GetTimeWithTimeSpan(NAN, TimeType::Second), std::out_of_range);
  // Ten million days is over 27,000 years; such a result is refused with an exception, as NaN is.
  EXPECT_THROW(TimeHelper::GetTimeWithTimeSpan(1e7, TimeType::Day), std::out_of_range);
}

TEST_F(TimeHelperTest, FuncCostTimeMeasuresTheCallOnTheMonotonicClock) {
  EXPECT_DOUBLE_EQ(TimeHelper::FuncCostTime([&] {
                     // The clock moves inside the measured call: 1500 microseconds come back as
                     // 1.5, so the result is in milliseconds.
                     clock_->Advance(1500us);
                     clock_->SetUtcNow(Utc(2000y / 1 / 1));  // a wall-clock jump back changes nothing
                   }),
                   1.5);
  // An empty function is not called and costs 0.
  EXPECT_EQ(TimeHelper::FuncCostTime({}), 0);
}

// The default clock reads the system clock and the process's zone (TZ in POSIX form needs no zone files).
class SystemClockTest : public ::testing::Test {
 protected:
  SystemClockTest() {
    // Copies the text, since the pointer from getenv may not outlast a later setenv. The optional
    // tells an unset TZ from one set to an empty text.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
  }
  ~SystemClockTest() override {
    // The environment belongs to the process, so the old value, or its absence, is put back for
    // the tests that follow.
    if (saved_) ::setenv("TZ", saved_->c_str(), 1); else ::unsetenv("TZ");
    ::tzset();
  }
  std::optional<std::string> saved_;
};

TEST_F(SystemClockTest, ReadsTheProcessZoneAndTheSystemClock) {
  ::setenv("TZ", "UTC0", 1);
  EXPECT_EQ(TimeHelper::GetSysTimeZone(), "GMT+0");
  ::setenv("TZ", "XST-8", 1);
  // POSIX zone texts count hours west of Greenwich, so the sign is reversed: XST-8 is eight hours
  // ahead of UTC, and YST5 below is five behind.
  EXPECT_EQ(TimeHelper::GetSysTimeZone(), "GMT+8");
  ::setenv("TZ", "YST5", 1);
  EXPECT_EQ(TimeHelper::GetSysGMTTimeZone(), -5);
  const double system = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  // The two clock readings are taken one after the other, so 2000 ms of slack is left between
  // them.
  EXPECT_NEAR(TimeHelper::GetCurrentTimeStampMillisecond(), system, 2000);
}

}  // namespace
