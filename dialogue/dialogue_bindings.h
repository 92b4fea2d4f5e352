// Script surface of the phone-chat dialogue: the statement kinds, the phone-chat nodes and tasks the
// script events carry, and Common.Utils.DialogueTreeUtil.
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

// Also registers the phone-chat node and task kinds with the runner, so graphs may name them.
void RegisterDialogueApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
