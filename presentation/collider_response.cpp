// ColliderResponse: the init event, the counters and contact events, and the template settings.
#include "presentation/collider_response.h"

#include "base/script_events.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/lua/host_object.h"

namespace Common::Utils {

using engine::lua::LuaValue;

// Turns contacts on a zone into script events and loads the zone's plain settings. The contact
// overrides in the class each pass their own counter, a change of +1 or -1 and an event name to
// Count, so solid and trigger contacts share one path. Start sends the component itself, while
// contact events send the game object; both end with eventType as an integer.
void ColliderResponse::Start() {
  SendScriptEvent({LuaValue("EVENT_COLLISION_INIT"), LuaValue(this), LuaValue(static_cast<int>(eventType))});
}

void ColliderResponse::Count(int& counter, int change, const char* event, const engine::ContactOther& other) {
  counter += change;
  SendScriptEvent({LuaValue(event), LuaValue(gameObject()), LuaValue(other.gameObject),
                   LuaValue(static_cast<int>(eventType))});
}

void ColliderResponse::ReadFields(const engine::FieldReader& fields) {
  // The kind is read as an integer and cast, so 30 becomes GOTO_TOILET. As with the other fields,
  // the current value is passed along as the default.
  eventType = static_cast<EventType>(fields.Int("eventType", static_cast<int>(eventType)));
  floorNumber = fields.Int("floorNumber", floorNumber);
  m_threshold = fields.Int("m_threshold", m_threshold);
  m_formula = fields.String("m_formula", m_formula);
  m_timeRange = fields.Vec2("m_timeRange", m_timeRange);
  m_behaviourInit = fields.Vec2("m_behaviourInit", m_behaviourInit);
  m_behaviourReset = fields.Vec2("m_behaviourReset", m_behaviourReset);
  m_enableQueue = fields.Bool("m_enableQueue", m_enableQueue);
  m_meetingTime = fields.Float("m_meetingTime", m_meetingTime);
}

}  // namespace Common::Utils
