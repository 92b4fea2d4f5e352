// The engine's particle stepping: one system per engine (made on first use, an engine service)
// that advances every enabled ParticleSystem in step 6 of each frame, in the order they were enabled.
#pragma once

#include "engine/core/stepped_components.h"

namespace engine {

class ParticleSystem;

class ParticleFrameSystem : public SteppedComponents<ParticleFrameSystem, ParticleSystem> {
 public:
  explicit ParticleFrameSystem(Engine& engine) : SteppedComponents(engine, FrameStage::Animation) {}
};

}  // namespace engine
