// The engine's particle stepping: one system per engine (made on first use, an engine service)
// that advances every enabled ParticleSystem in step 6 of each frame, in the order they were enabled.
#pragma once

#include <vector>

#include "engine/core/engine_services.h"
#include "engine/core/object.h"

namespace engine {

class Engine;
class ParticleSystem;

class ParticleFrameSystem {
 public:
  static constexpr ServiceStage kServiceStage = ServiceStage::Framework;

  explicit ParticleFrameSystem(Engine& engine);
  ~ParticleFrameSystem();
  ParticleFrameSystem(const ParticleFrameSystem&) = delete;
  ParticleFrameSystem& operator=(const ParticleFrameSystem&) = delete;

  // The current engine's system, made when needed; Find gives nullptr when it was not made.
  static ParticleFrameSystem& Current();
  static ParticleFrameSystem* Find();

  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);

  void Advance();

 private:
  Engine& engine_;
  int system_id_ = 0;
  std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
