// The system and manual clocks behind TimeHelper.
#include "storage/time_helper_clock.h"

#include <ctime>

namespace Common::Utils {

UtcTime SystemTimeHelperClock::UtcNow() const {
  return std::chrono::time_point_cast<TimeTicks>(std::chrono::system_clock::now());
}

std::chrono::seconds SystemTimeHelperClock::UtcOffset(UtcTime at) const {
  // Flooring puts an instant before 1970 in the second that contains it: -1 tick becomes second
  // -1, not 0.
  const std::time_t seconds =
      static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(at).time_since_epoch().count());
  ::tzset();  // localtime_r alone may keep a zone read earlier
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) return std::chrono::seconds{0};
  return std::chrono::seconds{local.tm_gmtoff};
}

TimeTicks SystemTimeHelperClock::Monotonic() const {
  // The steady clock's starting point is arbitrary, so only differences between two readings mean
  // anything.
  return std::chrono::duration_cast<TimeTicks>(std::chrono::steady_clock::now().time_since_epoch());
}

// Going through SetUtcOffset guarantees a rule from the start; calling an empty one would throw
// std::bad_function_call.
ManualTimeHelperClock::ManualTimeHelperClock(UtcTime now, std::chrono::seconds offset) : now_(now) {
  SetUtcOffset(offset);
}

void ManualTimeHelperClock::Advance(TimeTicks span) {
  now_ += span;
  monotonic_ += span;
}

void ManualTimeHelperClock::SetUtcOffset(std::chrono::seconds offset) {
  // Replaces whatever rule SetZoneRule installed before.
  rule_ = [offset](UtcTime) { return offset; };
}

}  // namespace Common::Utils
