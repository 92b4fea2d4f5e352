/*
 * Hands four path-finding component types to the component registry, one template call per type;
 * each call names its class, hence the includes.
 */
#include "engine/nav/register_nav_components.h"

#include "engine/core/component_registry.h"
#include "engine/nav/ai_path.h"
#include "engine/nav/astar_path.h"
#include "engine/nav/seeker.h"
#include "engine/nav/simple_smooth_modifier.h"

namespace engine {

void RegisterNavComponents() {
  ComponentRegistry::Register<AstarPath>();
  ComponentRegistry::Register<Seeker>();
  ComponentRegistry::Register<SimpleSmoothModifier>();
  ComponentRegistry::Register<AIPath>();
}

}  // namespace engine
