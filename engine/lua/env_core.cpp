// Closing an environment's state and keeping its listener records.
#include "engine/lua/detail/env_core.h"

#include <algorithm>

namespace engine::lua::detail {

namespace {
bool OwnerAlive(const ListenerEntry& entry) { return entry.ownerId == 0 || Object::FindById(entry.ownerId) != nullptr; }
}  // namespace

void EnvCore::Close() {
  if (L == nullptr) return;
  closePending = true;  // no call starts while finalizers run
  std::vector<ListenerEntry> entries = std::move(listeners);
  listeners.clear();
  for (ListenerEntry& entry : entries) {
    if (OwnerAlive(entry)) entry.remove();
  }
  entries.clear();
  lua_close(L);
  L = nullptr;
}

void EnvCore::PurgeDeadListeners() {
  std::erase_if(listeners, [](const ListenerEntry& entry) { return !OwnerAlive(entry); });
}

}  // namespace engine::lua::detail
