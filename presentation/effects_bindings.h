// The visual-effect components' script classes (ParticleController, LightColorControl, AnimatableBrightness).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterEffectsApi(engine::lua::Registry& registry);
// The components for object templates. Idempotent.
void RegisterEffectsComponents();

}  // namespace Common::Utils
