// Common.Utils.ColliderResponse: sits on the trigger zones and solid objects of the building scene
// (doors, bus stops, portals, floor areas, facility rooms), tells the scripts of every contact that
// begins or ends there with the zone's kind, counts the contacts in progress, and hands the zone's
// facility data (work positions, where to look from them, the animations allowed) to script tables.
//
// Script events (ScriptManager.DispathcLuaEvent), each after its counter moved:
//   at Start            "EVENT_COLLISION_INIT", the component, eventType
//   solid contact       "EVENT_COLLISION_ENTER" / "EVENT_COLLISION_EXIT", own object, other object, eventType
//   trigger contact     "EVENT_TRIGGER_ENTER" / "EVENT_TRIGGER_EXIT", own object, other object, eventType
// The other object is nil when it is destroyed (its departure is what ended the contact). Contacts
// keep being counted while the component is disabled; the counters are never reset.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/lua/table.h"
#include "engine/math/vector.h"
#include "engine/physics/contact_receiver.h"

namespace Common::Utils {

class ColliderResponse : public engine::Component, public engine::ContactReceiver {
  ENGINE_COMPONENT("Common.Utils.ColliderResponse")

 public:
  enum class EventType {
    OPEN_DOOR = 1,
    GOTO_BUS = 2,
    PORTAL = 3,
    FLOOR_AREA = 4,
    GOTO_TOILET = 30,
    GOTO_REST = 31,
    GOTO_MEETING = 32,
    GOTO_ENTERTAINMENTE = 33,
    GOT_GYM = 34,
  };

  // A character action (value 30 is not used).
  enum class AnimationsActionId {
    IDLE = 1, IDLE2SIT, WORK, SIT2IDLE, WALK, RUN, DANCE, SIT, POO,
    REST1, REST2, REST3, REST4, REST5, REST6, REST7,
    DARTS1, DARTS2, GOLF1, GOLF2, WATCH, GAMING,
    DANCE1, DANCE2, DANCE3, DANCE4,
    OBSERVE, SHOPPING, DRINGK_KING,
    TREADMILL = 31, BARBELL, YOGA,
  };

  struct Anim {
    AnimationsActionId id = AnimationsActionId::IDLE;
    bool needSitting = false;
  };
  struct Furniture {
    engine::Ref<engine::GameObject> furniture;  // may be empty
    std::vector<Anim> animaiton;
  };

  static constexpr const char* TAG_WORK_POSITON = "TAG_WORK_POSITON";

  // Per-zone settings, read by the scripts (see the script surface for what each means).
  EventType eventType = EventType::OPEN_DOOR;
  int floorNumber = 1;
  engine::Ref<engine::GameObject> m_roomObject;
  int m_threshold = 0;
  std::string m_formula = "function(time) return time*14 end";
  engine::Vector2 m_timeRange;
  engine::Vector2 m_behaviourInit;
  engine::Vector2 m_behaviourReset;
  bool m_enableQueue = true;
  engine::Ref<engine::GameObject> m_queueStartPoint;
  std::vector<engine::Vector3> m_persionMood;
  std::vector<Furniture> m_furnitures;
  float m_meetingTime = 0;  // hours, 0 to 23.99

  int GetCollisionCount() const { return m_collisionCount; }
  int GetTriggerCount() const { return m_triggerCount; }

  // Fills positions with an entry per work position of the facilities (keyed by the tagged object;
  // "randomPos" for an empty entry after facilities that had some) and animations with one per
  // facility (keyed by its last child). Only adds: a key that has a value keeps it.
  void GetFurnitureGoData(const engine::lua::LuaTableRef& positions, const engine::lua::LuaTableRef& animations) const;

  // Reads the plain settings: eventType, floorNumber, m_threshold, m_formula, m_timeRange,
  // m_behaviourInit, m_behaviourReset, m_enableQueue, m_meetingTime.
  void ReadFields(const engine::FieldReader& fields) override;

  void OnCollisionEnter(const engine::ContactOther& other) override { Count(m_collisionCount, +1, "EVENT_COLLISION_ENTER", other); }
  void OnCollisionExit(const engine::ContactOther& other) override { Count(m_collisionCount, -1, "EVENT_COLLISION_EXIT", other); }
  void OnTriggerEnter(const engine::ContactOther& other) override { Count(m_triggerCount, +1, "EVENT_TRIGGER_ENTER", other); }
  void OnTriggerExit(const engine::ContactOther& other) override { Count(m_triggerCount, -1, "EVENT_TRIGGER_EXIT", other); }

 protected:
  void Start() override;

 private:
  void Count(int& counter, int change, const char* event, const engine::ContactOther& other);

  int m_collisionCount = 0;
  int m_triggerCount = 0;
};

}  // namespace Common::Utils
