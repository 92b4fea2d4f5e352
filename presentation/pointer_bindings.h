// The pointer listeners' script classes (Common.Utils.EventTriggerListener, PassEventHander).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterPointerApi(engine::lua::Registry& registry);
// EventTriggerListener and PassEventHander for object templates. Idempotent.
void RegisterPointerComponents();

}  // namespace Common::Utils
