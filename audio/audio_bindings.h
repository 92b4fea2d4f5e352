// The audio manager's script class (Common.Utils.AudioManager).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterAudioApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
