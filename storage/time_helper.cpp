// TimeHelper: the stamp arithmetic and date texts over the installed clock.
#include "storage/time_helper.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Common::Utils {

namespace {

using std::chrono::seconds;

// One tick is 100 nanoseconds, so 10,000 of them make a millisecond. The larger units follow from
// that, e.g. 60 * 10,000,000 = 600,000,000 ticks for a minute.
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = 600000000;
constexpr int64_t kTicksPerHour = 36000000000;
constexpr int64_t kTicksPerDay = 864000000000;

// The range of dates the system's date type holds: 0001-01-01 00:00 to 9999-12-31 23:59:59.9999999,
// as ticks from 1970-01-01.
constexpr int64_t kMinTicks = -621355968000000000;
constexpr int64_t kMaxTicks = 2534023007999999999;

// Built on first use, so a call made during static initialisation already finds a clock. The
// reference lets SetClock replace the pointer itself.
std::shared_ptr<TimeHelperClock>& Installed() {
  static std::shared_ptr<TimeHelperClock> clock = std::make_shared<SystemTimeHelperClock>();
  return clock;
}

// Ticks of one unit; 0 for a value outside the enumeration.
int64_t UnitTicks(TimeType timeType) {
  switch (timeType) {
    case TimeType::Millisecond: return kTicksPerMillisecond;
    case TimeType::Second: return kTicksPerSecond;
    case TimeType::Minute: return kTicksPerMinute;
    case TimeType::Hour: return kTicksPerHour;
    case TimeType::Day: return kTicksPerDay;
  }
  return 0;
}

// Halving first settles ties: 2.5 becomes 2 * round(1.25) = 2 and 3.5 becomes 2 * round(1.75) = 4,
// whereas std::round alone would turn 2.5 into 3.
double RoundHalfToEven(double value) {
  if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
  return std::round(value);
}

// dtOriginTime read as UTC and moved to local time with the offset the zone had on that date.
LocalDateTime LocalEpoch(const TimeHelperClock& clock) {
  return TimeHelper::dtOriginTime + clock.UtcOffset(UtcTime{});
}

// The offset is asked for the same instant that was read, so time and offset agree even at a
// summer time change.
LocalDateTime LocalNow(const TimeHelperClock& clock) {
  const UtcTime now = clock.UtcNow();
  return LocalDateTime{now.time_since_epoch()} + clock.UtcOffset(now);
}

// The division is done on integers, before the conversion to double, and so drops the remainder:
// 19,990,000 ticks over 10,000,000 give 1 second, not 1.999.
double UtcStamp(int64_t divisor) {
  return static_cast<double>(TimeHelper::Clock().UtcNow().time_since_epoch().count() / divisor);
}

// Uses the offset in force now, so summer time counts.
int32_t WholeHoursOffset() {
  const TimeHelperClock& clock = TimeHelper::Clock();
  return static_cast<int32_t>(clock.UtcOffset(clock.UtcNow()).count() / 3600);
}

std::string DateText(bool withTime) {
  // Date and time come from one reading; two readings around midnight could pair the old date with
  // the new time.
  const LocalDateTime now = LocalNow(TimeHelper::Clock());
  // Flooring, unlike truncation, keeps the time of day non-negative before 1970 too: one tick
  // before the epoch is 1969-12-31 23:59:59.
  const auto day = std::chrono::floor<std::chrono::days>(now);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss<TimeTicks> time{now - day};
  char text[32];
  if (withTime) {
    std::snprintf(text, sizeof text, "%04d%02u%02u%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
  } else {
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  }
  return text;
}

}  // namespace

double TimeHelper::GetCurrentTimeStamp(TimeType timeType) {
  const TimeHelperClock& clock = Clock();
  // Both ends carry a zone offset, and these cancel only when they are equal. With UTC+1 in 1970
  // and UTC+0 now, the span is 3600 seconds short of the UTC one.
  const int64_t span = (LocalNow(clock) - LocalEpoch(clock)).count();
  const int64_t unit = UnitTicks(timeType);
  // Must come before the division, as UnitTicks reports an unknown unit as 0.
  if (unit == 0) return 0;
  const double total = static_cast<double>(span) / static_cast<double>(unit);
  // For example, 15,000 ticks are 1.5 milliseconds and stay so, while 25,000,000 ticks are 2.5
  // seconds and become 2.
  return timeType == TimeType::Millisecond ? total : RoundHalfToEven(total);
}

LocalDateTime TimeHelper::GetTimeWithTimeSpan(double timeDif, TimeType timeType) {
  const LocalDateTime epoch = LocalEpoch(Clock());
  const int64_t unit = UnitTicks(timeType);
  if (unit == 0) return epoch;
  // Worked out in double, so a huge `timeDif` yields a large or infinite value for the check below
  // instead of overflowing an integer.
  const double ticks = static_cast<double>(epoch.time_since_epoch().count()) + timeDif * static_cast<double>(unit);
  // Has to precede std::llround, whose result is unspecified for NaN, infinity or a value too
  // large for its type.
  if (!std::isfinite(ticks) || ticks < static_cast<double>(kMinTicks) || ticks > static_cast<double>(kMaxTicks)) {
    throw std::out_of_range("GetTimeWithTimeSpan: the date is outside the years 1 to 9999");
  }
  return LocalDateTime{TimeTicks{std::llround(ticks)}};
}

double TimeHelper::GetCurrentTimeStampMillisecond() { return UtcStamp(kTicksPerMillisecond); }
double TimeHelper::GetCurrentTimeStampSecond() { return UtcStamp(kTicksPerSecond); }
double TimeHelper::GetCurrentTimeStampMinute() { return UtcStamp(kTicksPerMinute); }
double TimeHelper::GetCurrentTimeStampHour() { return UtcStamp(kTicksPerHour); }
double TimeHelper::GetCurrentTimeStampDay() { return UtcStamp(kTicksPerDay); }

std::string TimeHelper::GetCurrentDateWithYMD() { return DateText(false); }
std::string TimeHelper::GetCurrentDateWithYMDHMS() { return DateText(true); }

std::string TimeHelper::GetSysTimeZone() {
  const int32_t hours = WholeHoursOffset();
  // The sign is in the prefix, so the number is written without its own: -5 gives "GMT-" and "5".
  // An offset of minus half an hour truncates to 0 and reads "GMT+0".
  return (hours < 0 ? "GMT-" : "GMT+") + std::to_string(hours < 0 ? -hours : hours);
}

int32_t TimeHelper::GetSysGMTTimeZone() { return WholeHoursOffset(); }

double TimeHelper::FuncCostTime(const std::function<void()>& _func) {
  const std::shared_ptr<TimeHelperClock> clock = Installed();  // kept alive should _func install another
  const TimeTicks start = clock->Monotonic();
  if (_func) _func();
  return static_cast<double>((clock->Monotonic() - start).count()) / static_cast<double>(kTicksPerMillisecond);
}

void TimeHelper::SetClock(std::shared_ptr<TimeHelperClock> clock) {
  // A null pointer is never stored, because Clock() dereferences the installed one without a
  // check.
  Installed() = clock ? std::move(clock) : std::make_shared<SystemTimeHelperClock>();
}

// The reference does not own the clock: once SetClock installs another, it is valid only while
// someone else holds the old one.
const TimeHelperClock& TimeHelper::Clock() { return *Installed(); }

}  // namespace Common::Utils
