// Frame pacing of a headless run, and its wall-clock bound.
#include "app/gameclient/frame_pacer.h"

#include <thread>

#include "engine/core/worker_queue.h"
#include "engine/web/web_multi.h"

namespace gameclient {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

FramePacer::FramePacer(float dt, bool realtime)
    : dt_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt))),
      realtime_(realtime),
      next_(Clock::now() + dt_) {}

void FramePacer::AfterFrame() {
  if (!realtime_) {
    engine::WebMulti& web = engine::WebMulti::Instance();
    if (web.ActiveTransfers() > 0) {
      web.WaitForActivity(std::chrono::duration<double>(dt_).count());
    } else {
      // Files being written on worker threads: the frame that collects them waits for one.
      engine::BackgroundJobs::WaitForOne(dt_);
    }
    return;
  }
  const Clock::time_point now = Clock::now();
  // A run that fell behind (a slow frame) goes on from now rather than racing to catch up.
  if (now > next_ + dt_) next_ = now;
  std::this_thread::sleep_until(next_);
  next_ += dt_;
}

RunDeadline::RunDeadline(double seconds)
    : bounded_(seconds > 0),
      end_(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))) {}

bool RunDeadline::Passed() const { return bounded_ && Clock::now() >= end_; }

}  // namespace gameclient
