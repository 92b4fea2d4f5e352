// The registry of host classes and records, and the text of the script surface.
#include "engine/lua/registry.h"

#include <algorithm>
#include <sstream>

#include "engine/lua/math_records.h"
#include "engine/lua/surface.h"

namespace engine::lua {

namespace {

// The compact form: a fixed-width kind column, then the signature.
std::string DescribeMember(const Registry& registry, const MemberInfo& member) {
  // Plain statics, instance members, events and constants pad to 9 characters, static getters and
  // static properties to 16, so signatures line up within each group.
  const char* column = "";
  switch (member.kind) {
    case MemberKind::Static: column = "static   "; break;
    case MemberKind::Method: column = "method   "; break;
    case MemberKind::Getter: column = "get      "; break;
    case MemberKind::Property: column = "get/set  "; break;
    case MemberKind::Event: column = "event    "; break;
    case MemberKind::StaticGetter: column = "static get      "; break;
    case MemberKind::StaticProperty: column = "static get/set  "; break;
    case MemberKind::Constant: column = "constant "; break;
  }
  return column + MemberSignature(registry, member);
}

}  // namespace

Registry::Registry() { RegisterMathRecords(*this); }

Registry& Registry::Default() {
  // Built on the first call, so registration code may use it during static initialization.
  static Registry registry;
  return registry;
}

// Keeps type and path unique in both directions. Declaring the same type under the same path
// returns the existing entry unchanged, ignoring the new key and isObject. The reference stays
// valid as classes_ grows, because the vector holds pointers to separately allocated entries.
ClassInfo& Registry::DeclareClass(const std::string& fullName, std::type_index type, const void* key, bool isObject) {
  // Refuses empty path segments: "", ".A", "A." and "A..B" all fail.
  if (fullName.empty() || fullName.front() == '.' || fullName.back() == '.' ||
      fullName.find("..") != std::string::npos) {
    throw std::logic_error("bad script path for a host class: '" + fullName + "'");
  }
  for (const auto& info : classes_) {
    if (info->type == type) {
      if (info->fullName != fullName) {
        throw std::logic_error("host class " + info->fullName + " declared again as " + fullName);
      }
      return *info;
    }
    if (info->fullName == fullName) throw std::logic_error(fullName + " is declared for another type");
  }
  classes_.push_back(std::make_unique<ClassInfo>(ClassInfo{fullName, type, key, isObject, {}, {}}));
  return *classes_.back();
}

// A record is identified by its key, not its path, so adding the same type again replaces its
// path, fields and script while keeping its position.
void Registry::AddRecordInfo(RecordInfo info) {
  for (RecordInfo& existing : records_) {
    if (existing.key == info.key) {
      existing = std::move(info);
      return;
    }
  }
  records_.push_back(std::move(info));
}

// Matches the full path exactly and gives nullptr when no class has it.
const ClassInfo* Registry::Find(std::string_view fullName) const {
  for (const auto& info : classes_) {
    if (info->fullName == fullName) return info.get();
  }
  return nullptr;
}

const ClassInfo* Registry::Find(std::type_index type) const {
  for (const auto& info : classes_) {
    if (info->type == type) return info.get();
  }
  return nullptr;
}

std::string Registry::Describe() const {
  // Pairs of path and finished text, so records and classes can be sorted together.
  std::vector<std::pair<std::string, std::string>> entries;
  for (const RecordInfo& record : records_) {
    std::string text = "record " + record.path + " {";
    for (size_t i = 0; i < record.fields.size(); ++i) text += (i == 0 ? " " : ", ") + record.fields[i];
    entries.emplace_back(record.path, text + " }\n");
  }
  for (const auto& info : classes_) {
    std::ostringstream text;
    text << "class " << info->fullName;
    for (size_t i = 0; i < info->bases.size(); ++i) text << (i == 0 ? " : " : ", ") << info->bases[i].base->fullName;
    text << "\n";
    // Two passes put static members ahead of instance members, with declaration order kept inside
    // each group.
    for (bool statics : {true, false}) {
      for (const auto& member : info->members) {
        if (IsStaticKind(member->kind) == statics) text << "  " << DescribeMember(*this, *member) << "\n";
      }
    }
    entries.emplace_back(info->fullName, text.str());
  }
  // Sorting by path makes the text independent of the order in which subsystems registered their
  // classes.
  std::sort(entries.begin(), entries.end());
  std::string out;
  for (const auto& entry : entries) out += entry.second;
  return out;
}

}  // namespace engine::lua
