// Delivering one event kind to one object by its kind number: to every active, enabled component
// of that object (not its ancestors) implementing the kind's handler. For code that forwards
// events it received to other objects.
#pragma once

#include "engine/ui/event_trigger.h"

namespace engine {

class GameObject;

// Returns whether some component took it. A record that is not of the kind's type (a pointer kind
// given a base record, a move given anything but an axis record) reaches nobody.
bool ExecuteEvent(GameObject& object, EventTriggerType kind, const BaseEventData& data);

}  // namespace engine
