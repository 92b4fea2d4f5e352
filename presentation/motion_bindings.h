// The motion utilities' script class (Common.Utils.MotionUtil).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterMotionApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
