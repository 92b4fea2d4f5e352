// Finding the components that handle a pointer event: on the hit object or up its parents.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

// The first active, enabled component of object implementing Handler, or nullptr.
template <typename Handler>
Handler* HandlerOn(const GameObject& object) {
  for (Component* c : object.GetAllComponents()) {
    auto* handler = dynamic_cast<Handler*>(c);
    if (handler && c->isActiveAndEnabled()) return handler;
  }
  return nullptr;
}

// from, or its nearest ancestor, that has a Handler; nullptr when none has.
template <typename Handler>
GameObject* HandlerObject(GameObject* from) {
  for (Transform* at = from ? from->transform() : nullptr; at; at = at->parent()) {
    if (HandlerOn<Handler>(*at->gameObject())) return at->gameObject();
  }
  return nullptr;
}

// Calls call(handler) for every active, enabled Handler component of object.
template <typename Handler, typename Call>
void SendTo(const GameObject& object, Call&& call) {
  for (Component* c : object.GetAllComponents()) {
    auto* handler = dynamic_cast<Handler*>(c);
    if (handler && c->isActiveAndEnabled()) call(*handler);
  }
}

// SendTo the nearest of from and its ancestors that has a Handler; returns that object, or nullptr.
template <typename Handler, typename Call>
GameObject* SendUp(GameObject* from, Call&& call) {
  GameObject* object = HandlerObject<Handler>(from);
  if (object) SendTo<Handler>(*object, call);
  return object;
}

}  // namespace engine
