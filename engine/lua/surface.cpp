// The script surface as sorted rows.
#include "engine/lua/surface.h"

#include <algorithm>
#include <tuple>

#include "engine/lua/registry.h"

namespace engine::lua {

// Flattens the registry into rows of plain strings. DescribeSurface walks the classes and their
// members, then the records and their fields, and sorts the lot; KindName and MemberSignature
// supply two of the columns for member rows. Type names are not stored text: they come from
// calling the member's result and parameter functions with the registry.
const char* KindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::Static: return "static function";
    case MemberKind::Method: return "method";
    case MemberKind::Getter: return "getter";
    case MemberKind::Property: return "property";
    case MemberKind::Event: return "event";
    case MemberKind::StaticGetter: return "static getter";
    case MemberKind::StaticProperty: return "static property";
    case MemberKind::Constant: return "constant";
  }
  // A kind that matches no case above ends here, so the result is never null.
  return "member";
}

std::string MemberSignature(const Registry& registry, const MemberInfo& member) {
  const std::string result = member.result ? member.result(registry) : std::string();
  if (member.kind == MemberKind::Static || member.kind == MemberKind::Method || member.kind == MemberKind::Event) {
    std::string text = member.name + "(";
    for (size_t i = 0; i < member.parameters.size(); ++i) {
      if (i > 0) text += ", ";
      text += member.parameters[i](registry);
    }
    text += ")";
    // An event shows its arguments alone, and a function whose result name is empty drops the
    // arrow: "Foo(integer, string)".
    if (member.kind != MemberKind::Event && !result.empty()) text += " -> " + result;
    return text;
  }
  return member.name + " : " + result;
}

std::vector<SurfaceRow> DescribeSurface(const Registry& registry) {
  std::vector<SurfaceRow> rows;
  for (const auto& info : registry.classes()) {
    for (const auto& member : info->members) {
      rows.push_back({info->fullName, member->name, KindName(member->kind), MemberSignature(registry, *member),
                      member->doc});
    }
  }
  for (const RecordInfo& record : registry.records()) {
    for (const std::string& field : record.fields) {
      rows.push_back({record.path, field, "field", field, "a field of the value record " + record.path});
    }
  }
  // Kinds compare as text: for one owner and name, "method" sorts before "static function".
  std::sort(rows.begin(), rows.end(), [](const SurfaceRow& a, const SurfaceRow& b) {
    return std::tie(a.owner, a.member, a.kind) < std::tie(b.owner, b.member, b.kind);
  });
  return rows;
}

}  // namespace engine::lua
