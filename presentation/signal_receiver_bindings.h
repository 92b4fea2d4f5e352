// The timeline signal receiver's script class and component (SignalReceiverWithParams).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterSignalReceiverApi(engine::lua::Registry& registry);
// The components for object templates. Idempotent.
void RegisterSignalReceiverComponents();

}  // namespace Common::Utils
