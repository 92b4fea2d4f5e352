/*
 * Enters the animator and the director in the component registry, one call each, and keeps no
 * state.
 */
#include "engine/anim/register_timeline_components.h"

#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"
#include "engine/core/component_registry.h"

namespace engine {

void RegisterTimelineComponents() {
  ComponentRegistry::Register<Animator>();
  ComponentRegistry::Register<PlayableDirector>();
}

}  // namespace engine
