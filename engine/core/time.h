// Frame time: scaled and unscaled deltas and totals, the time scale and the fixed step.
#pragma once

#include <cstdint>

namespace engine {

struct FrameTime {
  float deltaTime = 0;          // dt × timeScale of the current frame
  float unscaledDeltaTime = 0;  // dt of the current frame
  double time = 0;              // sum of scaled deltas
  double unscaledTime = 0;      // sum of unscaled deltas
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  std::uint64_t frameCount = 0;  // frames stepped so far; the current frame's number during a step
};

}  // namespace engine
