// Host events (engine::Event members) as script events: obj.OnX:Add(fn) and obj.OnX:Remove(fn).
//
// Reading an event member gives an event object bound to its owner. Add(fn) adds the script function
// as a listener (each Add adds one listener, so adding twice calls it twice); Remove(fn) takes off
// one listener that Add added with that same function (the latest one), and does nothing when there
// is none. Listeners added by scripts are taken off when their environment is disposed. A listener's
// script error is written to the engine log (kind exception, with its traceback) and does not reach
// the code that fired the event. Assigning to an event member is an error.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/lua/class_info.h"
#include "engine/lua/detail/box.h"
#include "engine/lua/detail/guard.h"
#include "engine/lua/function.h"
#include "engine/lua/host_object.h"

namespace engine::lua::detail {

// The event object: its owner (as the owner's box) and the event member.
struct EventBox {
  std::uint64_t magic;
  HostBox owner;
  const MemberInfo* member;
};
inline constexpr std::uint64_t kEventBoxMagic = 0x686f73742d65766eULL;

// Pushes the event object for the object at index 1 (raises when it is destroyed or not an object).
int PushEventThunk(lua_State* L, const MemberInfo& member);
// The event object at index 1 for Add/Remove, checked; throws when it is not one or its owner is gone.
EventBox& CheckEventBox(lua_State* L, const MemberInfo* expected = nullptr);
// The script function argument of Add/Remove (index 2) as a function identity; throws otherwise.
const void* CheckListener(lua_State* L, const MemberInfo& member, bool add);
void RememberListener(lua_State* L, const EventBox& box, const void* function, std::function<void()> remove);
// Takes off the latest listener Add made with this function; false when there is none.
bool ForgetListener(lua_State* L, const EventBox& box, const void* function);
void LogListenerError(const MemberInfo& member, const LuaError& error);

template <typename T, typename... A>
int ListenThunk(lua_State* L, const MemberInfo& member, bool add) {
  return Guarded(L, [L, &member, add]() -> int {
    EventBox& box = CheckEventBox(L, &member);
    const void* identity = CheckListener(L, member, add);
    if (!add) {
      ForgetListener(L, box, identity);
      return 0;
    }
    auto pointer = *static_cast<engine::Event<A...> T::**>(member.target.get());
    T* owner = static_cast<T*>(Upcast(box.owner, ClassKey<T>()));
    engine::Event<A...>* event = &(owner->*pointer);
    LuaFunction function(LuaRef::FromStack(L, 2));
    const int id = event->AddListener([function, &member](A... args) {
      try {
        function.Call<void>(args...);
      } catch (const LuaError& e) {
        LogListenerError(member, e);
      }
    });
    RememberListener(L, box, identity, [event, id] { event->RemoveListener(id); });
    return 0;
  });
}

}  // namespace engine::lua::detail

namespace engine::lua::detail {
// Creates the event objects' metatable in a new environment.
void InstallEventType(lua_State* L);
}  // namespace engine::lua::detail
