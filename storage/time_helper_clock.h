// TimeHelperClock: where TimeHelper reads the time, the zone's offset and a stopwatch from.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ratio>

namespace Common::Utils {

// 100-nanosecond ticks, the resolution of every TimeHelper value.
using TimeTicks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
// An instant in UTC.
using UtcTime = std::chrono::sys_time<TimeTicks>;
// A date and time of day on the local wall clock, with no time zone attached.
using LocalDateTime = std::chrono::local_time<TimeTicks>;

// The source TimeHelper reads. The default is SystemTimeHelperClock; tests and deterministic runs
// install a ManualTimeHelperClock with TimeHelper::SetClock.
class TimeHelperClock {
 public:
  virtual ~TimeHelperClock() = default;
  // The current instant.
  virtual UtcTime UtcNow() const = 0;
  // Local time minus UTC at the instant `at`, as the zone's rules give it for that date (daylight
  // saving time included).
  virtual std::chrono::seconds UtcOffset(UtcTime at) const = 0;
  // A monotonic reading for measuring spans: it never goes back, whatever happens to the wall clock.
  virtual TimeTicks Monotonic() const = 0;
};

// The system clock, the process's local time zone (the TZ variable, else the system setting, re-read
// on every call) and the steady clock.
class SystemTimeHelperClock final : public TimeHelperClock {
 public:
  UtcTime UtcNow() const override;
  // 0 for an instant the system's calendar functions cannot convert.
  std::chrono::seconds UtcOffset(UtcTime at) const override;
  TimeTicks Monotonic() const override;
};

// A clock that moves only when told to, with a fixed offset or a rule of its own.
class ManualTimeHelperClock final : public TimeHelperClock {
 public:
  using ZoneRule = std::function<std::chrono::seconds(UtcTime)>;

  explicit ManualTimeHelperClock(UtcTime now = UtcTime{}, std::chrono::seconds offset = {});

  // Sets the wall clock (the monotonic reading stays where it is, as a real steady clock would).
  void SetUtcNow(UtcTime now) { now_ = now; }
  // Moves both the wall clock and the monotonic reading forward.
  void Advance(TimeTicks span);
  // Every instant has this offset.
  void SetUtcOffset(std::chrono::seconds offset);
  // The offset at an instant is what `rule` returns for it (e.g. summer time, or a zone whose offset
  // in 1970 differs from today's).
  void SetZoneRule(ZoneRule rule) { rule_ = std::move(rule); }

  UtcTime UtcNow() const override { return now_; }
  std::chrono::seconds UtcOffset(UtcTime at) const override { return rule_(at); }
  TimeTicks Monotonic() const override { return monotonic_; }

 private:
  UtcTime now_;
  TimeTicks monotonic_{};
  ZoneRule rule_;
};

}  // namespace Common::Utils
