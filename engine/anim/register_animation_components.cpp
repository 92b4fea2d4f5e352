#include "engine/anim/register_animation_components.h"

namespace engine {

void RegisterAnimationComponents() {}

}  // namespace engine
