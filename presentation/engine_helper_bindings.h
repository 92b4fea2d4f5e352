// The engine helper toolkit's script class (Common.Utils.EngineHelper).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterEngineHelperApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
