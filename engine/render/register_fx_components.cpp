/*
 * Registers ParticleSystem and Light with ComponentRegistry, one call per type;
 * ParticleSystemRenderer is registered separately, by RegisterRenderComponents.
 */
#include "engine/render/register_fx_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"

namespace engine {

void RegisterFxComponents() {
  ComponentRegistry::Register<ParticleSystem>();
  ComponentRegistry::Register<Light>();
}

}  // namespace engine
