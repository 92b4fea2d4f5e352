#include "presentation/signal_receiver_bindings.h"

namespace Common::Utils {

void RegisterSignalReceiverApi(engine::lua::Registry&) {}

void RegisterSignalReceiverComponents() {}

}  // namespace Common::Utils
