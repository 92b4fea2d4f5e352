// Body pacing for slow downloads.
#include "app/gameclient/serve/serve_pacer.h"

#include <algorithm>

namespace gameclient {

namespace {
// Paces each body against a deadline counted from its start, so one late piece does not delay the
// later ones. Stop() sets a flag under the mutex and wakes the waiters.
constexpr std::size_t kUnpacedPiece = 64 * 1024;
}

Pacer::Pacer(std::size_t bytesPerSecond) : bytes_per_second_(bytesPerSecond) {}

std::size_t Pacer::PieceSize() const {
  if (bytes_per_second_ == 0) return kUnpacedPiece;
  // A rate of 5 divides to 0, which the clamp raises to 1 so the body still advances.
  return std::clamp<std::size_t>(bytes_per_second_ / 10, 1, kUnpacedPiece);
}

bool Pacer::WaitUntilDue(Clock::time_point start, std::size_t sent) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (bytes_per_second_ == 0) return !stopped_;
  const auto due = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(static_cast<double>(sent) / bytes_per_second_));
  return !stopped_changed_.wait_until(lock, due, [this] { return stopped_; });
}

void Pacer::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  stopped_changed_.notify_all();
}

}  // namespace gameclient
