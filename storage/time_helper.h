// TimeHelper: time stamps since the Unix epoch, local dates, the device's time zone and a stopwatch.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "storage/time_helper_clock.h"

namespace Common::Utils {

enum class TimeType : int32_t { Millisecond = 0, Second = 1, Minute = 2, Hour = 3, Day = 4 };

// Static clock utilities, read from the installed TimeHelperClock (the system clock and the process's
// local time zone unless SetClock installed another). Main thread only.
//
// There are two families of time stamps:
//
// - GetCurrentTimeStampMillisecond ... GetCurrentTimeStampDay are exact UTC stamps: the time since
//   1970-01-01 00:00 UTC divided by the unit, truncated. They do not depend on the time zone.
//
// - GetCurrentTimeStamp(timeType) and GetTimeWithTimeSpan measure from the "local epoch": dtOriginTime
//   taken as UTC and moved to local time with the offset the zone had on 1970-01-01. The stamp is
//   (local time now) - (local epoch).
//
//   COMPATIBILITY BEHAVIOUR, KEPT ON PURPOSE: when the zone's offset today differs from its offset
//   in January 1970 (summer time, or a zone whose rules changed since, e.g. one that was UTC+1 all
//   year in 1970 and is UTC+0 in winter now), this stamp differs from the true time since the epoch
//   by exactly that difference. Scripts and stored data rely on these values as they are, so it is
//   not corrected. Use the exact UTC family for true elapsed time. GetTimeWithTimeSpan inverts
//   GetCurrentTimeStamp: GetTimeWithTimeSpan(GetCurrentTimeStamp(Millisecond), Millisecond) is the
//   local date and time now.
class TimeHelper {
 public:
  // 1970-01-01 00:00:00, with no time zone attached.
  static constexpr LocalDateTime dtOriginTime{};

  // (local now) - (local epoch) in the unit: Millisecond keeps its fraction; Second, Minute, Hour and
  // Day are rounded to a whole number, a half-way value going to the even neighbour. Any other unit
  // gives 0.
  static double GetCurrentTimeStamp(TimeType timeType);

  // The local epoch plus `timeDif` of the unit, to the nearest tick; any other unit gives the local
  // epoch itself. Throws std::out_of_range when `timeDif` is not finite or the result falls outside
  // the years 1 to 9999.
  static LocalDateTime GetTimeWithTimeSpan(double timeDif, TimeType timeType);

  // Exact UTC stamps, truncated to the unit.
  static double GetCurrentTimeStampMillisecond();
  static double GetCurrentTimeStampSecond();
  static double GetCurrentTimeStampMinute();
  static double GetCurrentTimeStampHour();
  static double GetCurrentTimeStampDay();

  // The local date now as "yyyyMMdd", and the local date and time as "yyyyMMddHHmmss" (hours 00-23).
  static std::string GetCurrentDateWithYMD();
  static std::string GetCurrentDateWithYMDHMS();

  // The zone's current offset in whole hours, truncated toward zero (+5:30 gives 5, -3:30 gives -3):
  // as text "GMT+8", "GMT-5", "GMT+0", and as a number.
  static std::string GetSysTimeZone();
  static int32_t GetSysGMTTimeZone();

  // Calls `_func` (an empty function is not called) and returns how long it took in milliseconds,
  // with the fraction. Measured on the monotonic clock, so a wall-clock change during the call cannot
  // give a negative or inflated figure. An exception from `_func` passes through.
  static double FuncCostTime(const std::function<void()>& _func);

  // Installs the clock every operation reads; nullptr restores the system clock.
  static void SetClock(std::shared_ptr<TimeHelperClock> clock);
  static const TimeHelperClock& Clock();
};

}  // namespace Common::Utils
