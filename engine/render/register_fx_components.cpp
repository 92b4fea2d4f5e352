#include "engine/render/register_fx_components.h"

namespace engine {

void RegisterFxComponents() {}

}  // namespace engine
