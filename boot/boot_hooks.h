// The boot layer's answers to the hooks of the layers below it. Idempotent; call it where the client
// is put together, before the first Lua state is built.
#pragma once

namespace Game {

// Boot's script classes (LocalizationManager) join the host API; the HTTP header table reads the
// device facts from DeviceInfo; a script restart's progress goes to the launcher's view.
void InstallBootHooks();

}  // namespace Game
