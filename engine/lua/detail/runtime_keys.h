// Registry keys of the tables every environment keeps for the bridge.
#pragma once

namespace engine::lua::detail {

// Weak-valued table: object id (or raw address) -> the userdata pushed for it.
inline const char kObjectCacheKey = 0;
// Metatable of event objects.
inline const char kEventTypeKey = 0;

// Slot of a class metatable holding its ClassInfo (light userdata).
inline constexpr int kClassSlot = 1;

}  // namespace engine::lua::detail
