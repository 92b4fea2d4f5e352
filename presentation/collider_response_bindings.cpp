// Script surface of the collision responder: Common.Utils.ColliderResponse, its kinds and its records.
#include "presentation/collider_response_bindings.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/record.h"
#include "engine/lua/registry.h"
#include "engine/lua/table.h"
#include "presentation/collider_response.h"

namespace Common::Utils {
namespace {

// Furniture as scripts hold it: the scene object as a reference (ColliderResponse keeps a weak one).
struct FurnitureRecord {
  // Filled from the weak reference when the record is built; null when the entry names no object
  // or the object is gone.
  engine::GameObject* furniture = nullptr;
  std::vector<ColliderResponse::Anim> animaiton;
};

}  // namespace
}  // namespace Common::Utils

namespace engine::lua {

// A specialization has to be declared in the template's own namespace and before the first use
// that would instantiate it. That is why Common::Utils is closed and reopened around this block,
// and why RegisterClass, which uses both record types, comes after it.
template <>
struct RecordTraits<Common::Utils::ColliderResponse::Anim> {
  using Anim = Common::Utils::ColliderResponse::Anim;
  static constexpr const char* kName = "Anim";
  // The strings are the keys scripts read and write, independent of the member names, so changing
  // one changes the script interface.
  static constexpr RecordField<Anim> kFields[] = {Field<&Anim::id>("id"), Field<&Anim::needSitting>("needSitting")};
};

template <>
struct RecordTraits<Common::Utils::FurnitureRecord> {
  using Furniture = Common::Utils::FurnitureRecord;
  static constexpr const char* kName = "Furniture";
  // The list holds Anim records, so this type relies on the Anim traits above. The key keeps the
  // member's spelling, "animaiton", and scripts must use it that way.
  static constexpr RecordField<Furniture> kFields[] = {Field<&Furniture::furniture>("furniture"),
                                                       Field<&Furniture::animaiton>("animaiton")};
};

}  // namespace engine::lua

namespace Common::Utils {

namespace {

// Also the prefix of the record names, which gives "Common.Utils.ColliderResponse.Anim" and
// "Common.Utils.ColliderResponse.Furniture".
constexpr const char* kClass = "Common.Utils.ColliderResponse";

using EventType = ColliderResponse::EventType;
using ActionId = ColliderResponse::AnimationsActionId;

// The numbers are written out by hand and must match the EventType enumerators in the class; the
// compiler does not check one against the other. A new kind has to be added in both places, and in
// the Doc text of the constant.
std::map<std::string, int> EventTypes() {
  return {{"OPEN_DOOR", 1},     {"GOTO_BUS", 2},     {"PORTAL", 3},
          {"FLOOR_AREA", 4},    {"GOTO_TOILET", 30}, {"GOTO_REST", 31},
          {"GOTO_MEETING", 32}, {"GOTO_ENTERTAINMENTE", 33}, {"GOT_GYM", 34}};
}

// Mirrors AnimationsActionId, where most enumerators have no explicit number and count up from the
// one before. Inserting an enumerator in the middle there shifts the later ones, and this table
// would have to follow.
std::map<std::string, int> ActionIds() {
  std::map<std::string, int> ids = {{"IDLE", 1},       {"IDLE2SIT", 2}, {"WORK", 3},     {"SIT2IDLE", 4},
                                    {"WALK", 5},       {"RUN", 6},      {"DANCE", 7},    {"SIT", 8},
                                    {"POO", 9},        {"DARTS1", 17},  {"DARTS2", 18},  {"GOLF1", 19},
                                    {"GOLF2", 20},     {"WATCH", 21},   {"GAMING", 22},  {"OBSERVE", 27},
                                    {"SHOPPING", 28},  {"DRINGK_KING", 29}, {"TREADMILL", 31}, {"BARBELL", 32},
                                    {"YOGA", 33}};
  // REST1 is 9 + 1 = 10 and REST7 is 9 + 7 = 16, filling the gap between POO (9) and DARTS1 (17).
  for (int i = 1; i <= 7; ++i) ids["REST" + std::to_string(i)] = 9 + i;
  // DANCE1 is 22 + 1 = 23 and DANCE4 is 26, between GAMING (22) and OBSERVE (27). The plain
  // "DANCE", 7, is a separate action.
  for (int i = 1; i <= 4; ++i) ids["DANCE" + std::to_string(i)] = 22 + i;
  return ids;
}

// Builds a new list on every read of m_furnitures. Changing the returned list does not touch the
// component; a script has to assign the list back, which goes through SetFurnitures.
std::vector<FurnitureRecord> FurnituresOf(const ColliderResponse& c) {
  std::vector<FurnitureRecord> out;
  // An entry whose object is gone is kept with a null pointer rather than dropped, so positions in
  // the list stay the same and its animations survive a read followed by a write.
  for (const ColliderResponse::Furniture& f : c.m_furnitures) out.push_back({f.furniture.get(), f.animaiton});
  return out;
}

// Replaces the whole list instead of merging, so an empty list removes all facilities. The records
// are copies made by value, so clearing first cannot disturb them.
void SetFurnitures(ColliderResponse& c, const std::vector<FurnitureRecord>& records) {
  c.m_furnitures.clear();
  // Order and empty entries both carry meaning: GetFurnitureGoData turns an entry without an
  // object into "randomPos" only if an earlier facility added work positions. Neither may be
  // sorted or filtered out here.
  for (const FurnitureRecord& r : records) c.m_furnitures.push_back({r.furniture, r.animaiton});
}

// Gives the property getters a plain pointer, null when the reference is empty, which scripts see
// as nil.
engine::GameObject* Get(const engine::Ref<engine::GameObject>& ref) { return ref.get(); }

void RegisterClass(engine::lua::Registry& registry) {
  using C = ColliderResponse;
  // Registers the two record types that m_furnitures is made of, ahead of the class that uses
  // them.
  registry.AddRecord<C::Anim>(std::string(kClass) + ".Anim").AddRecord<FurnitureRecord>(std::string(kClass) + ".Furniture");
  // Each Doc describes the entry just before it, so a new entry belongs after the previous entry's
  // Doc. Enum and reference members go through lambdas that convert to an integer or a plain
  // pointer, while simple members are bound directly. The two counters are registered with Getter
  // and get no setter, because their values must only move with contacts, through Count.
  registry.Class<C>(kClass)
      .Base<engine::Component>()
      .Constant("EventType", EventTypes())
      .Doc("the zone kinds by name: OPEN_DOOR 1, GOTO_BUS 2, PORTAL 3, FLOOR_AREA 4, GOTO_TOILET 30, GOTO_REST 31, "
           "GOTO_MEETING 32, GOTO_ENTERTAINMENTE 33, GOT_GYM 34")
      .Constant("AnimationsActionId", ActionIds())
      .Doc("the character actions by name (IDLE 1 ... YOGA 33; 30 is not used)")
      .Constant("TAG_WORK_POSITON", std::string(C::TAG_WORK_POSITON))
      .Doc("the tag of a facility's work positions")
      .Property(
          "eventType", [](const C& c) { return static_cast<int>(c.eventType); },
          [](C& c, int type) { c.eventType = static_cast<EventType>(type); })
      .Doc("the zone kind (an EventType value), sent with every event")
      .Property("floorNumber", &C::floorNumber)
      .Doc("the floor of the zone")
      .Property(
          "m_roomObject", [](const C& c) { return Get(c.m_roomObject); },
          [](C& c, engine::GameObject* go) { c.m_roomObject = go; })
      .Doc("the room the zone belongs to (engine.GameObject or nil)")
      .Property("m_threshold", &C::m_threshold)
      .Doc("activation threshold of the behaviour")
      .Property("m_formula", &C::m_formula)
      .Doc("Lua source of the activation probability as a function of time, evaluated by scripts")
      .Property("m_timeRange", &C::m_timeRange)
      .Doc("random range of the behaviour's duration in milliseconds (x start, y end)")
      .Property("m_behaviourInit", &C::m_behaviourInit)
      .Doc("random range of the behaviour's initial value (x start, y end)")
      .Property("m_behaviourReset", &C::m_behaviourReset)
      .Doc("random range of the value the behaviour is reset to when completed (x start, y end)")
      .Property("m_enableQueue", &C::m_enableQueue)
      .Doc("whether users queue for the facility")
      .Property(
          "m_queueStartPoint", [](const C& c) { return Get(c.m_queueStartPoint); },
          [](C& c, engine::GameObject* go) { c.m_queueStartPoint = go; })
      .Doc("where the queue starts (engine.GameObject or nil)")
      .Property("m_persionMood", &C::m_persionMood)
      .Doc("mood effects (engine.Vector3 each): x the behaviour value from which the mood is affected, y the change "
           "per application, z the interval between applications in milliseconds")
      .Property("m_furnitures", &FurnituresOf, &SetFurnitures)
      .Doc("the target facilities: a list of {furniture = engine.GameObject or nil, animaiton = {{id =, needSitting =}, ...}}")
      .Property("m_meetingTime", &C::m_meetingTime)
      .Doc("daily meeting start time in hours (0 to 23.99)")
      .Getter("m_collisionCount", &C::GetCollisionCount)
      .Doc("solid contacts in progress")
      .Getter("m_triggerCount", &C::GetTriggerCount)
      .Doc("trigger contacts in progress")
      .Method("GetCollisionCount", &C::GetCollisionCount)
      .Doc("solid contacts in progress")
      .Method("GetTriggerCount", &C::GetTriggerCount)
      .Doc("trigger contacts in progress")
      .Method("GetFurnitureGoData", &C::GetFurnitureGoData)
      .Doc("adds to positions an entry {anim, setting, pos, dir?} per work position of the facilities (and "
           "\"randomPos\" {anim, setting} for an empty entry after some), and to animations {anim, setting} per "
           "facility under its last child; keys that have a value keep it");
}

}  // namespace

// The entry point for other files, since RegisterClass is local to this one. It covers the script
// surface only.
void RegisterColliderResponseApi(engine::lua::Registry& registry) { RegisterClass(registry); }

// Makes the component available to object templates; scripts get the class from
// RegisterColliderResponseApi, so both calls are needed for full use.
void RegisterColliderResponseComponents() { engine::ComponentRegistry::Register<ColliderResponse>(); }

}  // namespace Common::Utils
