// How a headless run spends real time between frames. By default a frame runs as soon as the one
// before ended, except that while web requests are in flight the run waits for network activity
// for up to dt of real time, and while none is but downloaded files are being written on worker
// threads it waits for one of those writes for up to dt: waiting for a server or the disk never
// spins a core, and frame counts during downloads follow real time as they would on a device. With
// realtime every frame is paced to dt.
#pragma once

#include <chrono>

namespace gameclient {

class FramePacer {
 public:
  FramePacer(float dt, bool realtime);
  // Called after each frame; returns when the next one may run.
  void AfterFrame();

 private:
  std::chrono::steady_clock::duration dt_;
  bool realtime_;
  std::chrono::steady_clock::time_point next_;
};

// The wall-clock bound of a run: none for 0 seconds.
class RunDeadline {
 public:
  explicit RunDeadline(double seconds);
  bool Passed() const;

 private:
  bool bounded_;
  std::chrono::steady_clock::time_point end_;
};

}  // namespace gameclient
