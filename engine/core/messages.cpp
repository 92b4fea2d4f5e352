// Message delivery to named objects.
#include "engine/core/messages.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

bool SendMessageTo(const std::string& object_name, const std::string& method, const std::string& argument) {
  GameObject* target = GameObject::Find(object_name);
  if (!target) {
    LogWarning("SendMessage: no active object named {0} for {1}", object_name, method);
    return false;
  }
  bool delivered = false;
  // ReceiveMessage stands before the || so that it runs on every component: with the operands
  // swapped, the first receiver would keep the rest from being asked. One receiver is enough for
  // true.
  for (Component* c : target->GetAllComponents()) delivered = c->ReceiveMessage(method, argument) || delivered;
  if (!delivered) LogWarning("SendMessage {0} has no receiver on {1}", method, object_name);
  return delivered;
}

}  // namespace engine
