// The engine's tweens: one system per engine (made on first use, an engine service) that holds
// every tween handed to it and advances them in step 6 of each frame, in the order they were added.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/engine_services.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;

class TweenSystem {
 public:
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;

  explicit TweenSystem(Engine& engine);
  // Tweens still held are dropped without their callbacks: what those would reach may be gone.
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The current engine's system.
  static TweenSystem& Current();

  // Takes a new tween; it first advances in the next frame (see tween.h).
  void Add(std::shared_ptr<Tween> tween);

  // Kills every tween whose target is `target` or a component of it (complete: each jumps to its
  // end and runs on-complete first). Tweens inside sequences go with their sequence. Returns how
  // many were killed.
  int Kill(const Object& target, bool complete = false);
  int KillAll(bool complete = false);
  // Whether a live tween has this target (playing or not).
  bool IsTweening(const Object& target) const;
  // Live tweens held (tweens inside sequences are not counted).
  std::size_t ActiveCount() const;

  // Step 6 of the frame.
  void Advance();

 private:
  Engine& engine_;
  int system_id_ = 0;
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace engine
