#include "engine/anim/register_timeline_components.h"

namespace engine {

void RegisterTimelineComponents() {}

}  // namespace engine
