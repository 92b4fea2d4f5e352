// The script surface as rows: every member of every registered class and every record field, with
// its kind, its signature as the registry knows it and its one-line description. Tools print it
// (gameclient api); Registry::Describe gives the compact text form.
#pragma once

#include <string>
#include <vector>

#include "engine/lua/class_info.h"

namespace engine::lua {

class Registry;

struct SurfaceRow {
  std::string owner;      // "Common.Utils.TimeHelper", or a record's path
  std::string member;     // "FuncCostTime"
  std::string kind;       // "static function", "method", "constant", "field", ... (see KindName)
  std::string signature;  // "FuncCostTime(function) -> number", "ASSETS_CDN_URL : string"
  std::string doc;        // empty when the registration gave none
};

// "static function", "method", "getter", "property", "event", "static getter", "static property",
// "constant".
const char* KindName(MemberKind kind);

// The member as scripts call or read it: name(parameter types) -> result type, name : value type,
// or name(argument types) for an event.
std::string MemberSignature(const Registry& registry, const MemberInfo& member);

// Every row, sorted by owner, then member name, then kind (a static and an instance member may share
// a name), so the output does not depend on registration order.
std::vector<SurfaceRow> DescribeSurface(const Registry& registry);

}  // namespace engine::lua
