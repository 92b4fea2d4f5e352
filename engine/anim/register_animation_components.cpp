/*
 * Enters the clip animation component in the component registry and keeps no state.
 */
#include "engine/anim/register_animation_components.h"

#include "engine/anim/animation.h"
#include "engine/core/component_registry.h"

namespace engine {

void RegisterAnimationComponents() { ComponentRegistry::Register<Animation>(); }

}  // namespace engine
