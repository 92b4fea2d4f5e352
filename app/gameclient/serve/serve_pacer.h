// The --rate test aid: paces response bodies to about N bytes a second, and cuts every wait short
// when the server stops.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace gameclient {

// Shared by every connection of one server. Thread-safe.
class Pacer {
 public:
  using Clock = std::chrono::steady_clock;

  // 0 bytes per second: no pacing.
  explicit Pacer(std::size_t bytesPerSecond);

  // How many bytes to write at once: a tenth of a second's worth when paced (at least 1), else 64 KiB.
  std::size_t PieceSize() const;
  // Waits until a body that began at `start` may have sent `sent` bytes. False when the server
  // stops (before or during the wait).
  bool WaitUntilDue(Clock::time_point start, std::size_t sent);
  // Ends every wait now and every later one at once.
  void Stop();

 private:
  const std::size_t bytes_per_second_;
  std::mutex mutex_;
  std::condition_variable stopped_changed_;
  bool stopped_ = false;
};

}  // namespace gameclient
