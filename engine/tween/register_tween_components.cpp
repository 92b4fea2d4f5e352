// Registers the authored tween components with the component registry.
#include "engine/tween/register_tween_components.h"

#include "engine/core/component_registry.h"
#include "engine/tween/animation_tween.h"
#include "engine/tween/path_tween.h"

namespace engine {

void RegisterTweenComponents() {
  ComponentRegistry::Register<AnimationTween>();
  ComponentRegistry::Register<PathTween>();
}

}  // namespace engine
