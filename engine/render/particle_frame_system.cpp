#include "engine/render/particle_frame_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"

namespace engine {

ParticleFrameSystem::ParticleFrameSystem(Engine& engine) : engine_(engine) {
  system_id_ = engine_.AddSystem(FrameStage::Animation, [this] { Advance(); });
}

ParticleFrameSystem::~ParticleFrameSystem() { engine_.RemoveSystem(system_id_); }

ParticleFrameSystem& ParticleFrameSystem::Current() { return Engine::Current().services().Get<ParticleFrameSystem>(); }

ParticleFrameSystem* ParticleFrameSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().services().Find<ParticleFrameSystem>() : nullptr;
}

void ParticleFrameSystem::Add(ParticleSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), Ref<ParticleSystem>(system)) == systems_.end()) {
    systems_.emplace_back(system);
  }
}

void ParticleFrameSystem::Remove(ParticleSystem* system) {
  // Emptied in place, not erased: a stop action may deactivate systems while Advance walks the list.
  auto found = std::find(systems_.begin(), systems_.end(), Ref<ParticleSystem>(system));
  if (found != systems_.end()) found->reset();
}

void ParticleFrameSystem::Advance() {
  const float delta = engine_.time().deltaTime;
  // Only those enabled when the step began: ones a stop action enables wait for the next frame.
  const size_t held = systems_.size();
  for (size_t i = 0; i < held; ++i) {
    ParticleSystem* system = systems_[i].get();
    if (system && system->isActiveAndEnabled()) system->Advance(delta);
  }
  std::erase_if(systems_, [](const Ref<ParticleSystem>& ref) { return !ref; });
}

}  // namespace engine
