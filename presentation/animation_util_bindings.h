// The animation utilities' script classes (Common.Utils.AnimationUtil, AnimaitonKeyFrameEvents).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterAnimationUtilApi(engine::lua::Registry& registry);
// AnimaitonKeyFrameEvents for object templates. Idempotent.
void RegisterAnimationUtilComponents();

}  // namespace Common::Utils
