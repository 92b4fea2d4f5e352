/*
 * Registers the four concrete renderer types with ComponentRegistry; the base Renderer, whose
 * constructor is protected, is left out.
 */
#include "engine/render/register_render_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/renderer.h"

namespace engine {

void RegisterRenderComponents() {
  ComponentRegistry::Register<MeshRenderer>();
  ComponentRegistry::Register<SkinnedMeshRenderer>();
  ComponentRegistry::Register<ParticleSystemRenderer>();
  ComponentRegistry::Register<SpriteRenderer>();
}

}  // namespace engine
