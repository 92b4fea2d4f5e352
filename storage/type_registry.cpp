// TypeRegistry: the tables of registered classes, and the parts of TypeInfo that are not templates.
#include "storage/type_registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace Common::Utils {

namespace {

// `all` owns the entries and the two maps only point into it. Each entry has its own allocation,
// so growth of the vector never moves one.
struct Tables {
  std::vector<std::unique_ptr<TypeInfo>> all;  // never freed: entries stay valid for whoever holds them
  // The transparent comparator lets Find look up a std::string_view without building a
  // std::string.
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};

// Created on first use, so classes registered from static initialisers find the tables ready.
Tables& Registry() {
  static Tables tables;
  return tables;
}

std::string Demangled(const std::type_index& type) {
  int status = 0;
  // The returned buffer is allocated with malloc and belongs to the caller, hence the std::free
  // after the text is copied. On failure it is null, and the raw type name is used instead.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name ? name : type.name();
  std::free(name);
  return text;
}

// Serves const and mutable vectors alike. The pointer goes into the vector, so adding a member may
// invalidate it.
template <typename Members>
auto FindNamed(Members& members, std::string_view name) -> decltype(&members.front()) {
  for (auto& member : members) {
    if (member.name == name) return &member;
  }
  return nullptr;
}

}  // namespace

const TypeInfo* FindRegisteredType(std::type_index type) {
  const Tables& tables = Registry();
  auto it = tables.byType.find(type);
  return it == tables.byType.end() ? nullptr : it->second;
}

const TypeInfo& RequireRegisteredType(std::type_index type) {
  if (const TypeInfo* info = FindRegisteredType(type)) return *info;
  throw Common::Template::SerializationError("type " + Demangled(type) + " is not registered");
}

// For "Common.Utils.DownloadItem" this is "Common.Utils", and without a dot it is empty. The view
// points into name_, so it must not be kept across a new registration of the class.
std::string_view TypeInfo::Namespace() const {
  const std::size_t dot = name_.rfind('.');
  return dot == std::string::npos ? std::string_view{} : std::string_view(name_).substr(0, dot);
}

std::string_view TypeInfo::SimpleName() const {
  const std::size_t dot = name_.rfind('.');
  return dot == std::string::npos ? std::string_view(name_) : std::string_view(name_).substr(dot + 1);
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  return FindNamed(fields_, name);
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view name) const {
  return FindNamed(properties_, name);
}

std::shared_ptr<void> TypeInfo::Create() const { return default_ ? default_({}) : nullptr; }

std::shared_ptr<void> TypeInfo::Create(const std::vector<std::any>& args) const {
  if (args.empty()) return Create();
  for (const Constructor& constructor : constructors_) {
    if (constructor.arity != args.size()) continue;
    // Null here means some argument did not convert, so the search goes on: given one text
    // argument, a constructor taking an int is passed over for a later one taking a std::string.
    if (std::shared_ptr<void> object = constructor.make(args)) return object;
  }
  return nullptr;
}

bool TypeInfo::IsA(std::type_index target) const {
  if (type_ == target) return true;
  return std::any_of(bases_.begin(), bases_.end(), [&](const BaseLink& link) { return link.base->IsA(target); });
}

// Climbs one base link at a time, because a base part may lie at another address than the whole
// object and each link's cast makes its own adjustment. The casts share ownership, so the result
// keeps the whole object alive.
std::shared_ptr<void> TypeInfo::Upcast(const std::shared_ptr<void>& object, std::type_index target) const {
  if (!object) return nullptr;
  if (type_ == target) return object;
  for (const BaseLink& link : bases_) {
    if (link.base->IsA(target)) return link.base->Upcast(link.cast(object), target);
  }
  return nullptr;
}

// Empties the entry in place rather than replacing it, so pointers to it stay valid and show the
// new registration. Views and member pointers taken from the old content do not survive.
void TypeInfo::Reset(std::string name, std::type_index type) {
  name_ = std::move(name);
  module_ = std::string(TypeRegistry::kDefaultModule);
  type_ = type;
  fields_.clear();
  properties_.clear();
  default_ = nullptr;
  constructors_.clear();
  bases_.clear();
}

void TypeInfo::AddField(FieldInfo field) {
  // A field of the same name is overwritten where it stands. A derived class that redefines an
  // inherited field thus keeps the base's position in the stored order.
  if (FieldInfo* existing = FindNamed(fields_, field.name)) {
    *existing = std::move(field);
  } else {
    fields_.push_back(std::move(field));
  }
}

void TypeInfo::AddProperty(PropertyInfo property) {
  if (PropertyInfo* existing = FindNamed(properties_, property.name)) {
    *existing = std::move(property);
  } else {
    properties_.push_back(std::move(property));
  }
}

// Wraps every accessor of the base so that it accepts a pointer to the derived object and adjusts
// it first. The base's own inherited members are already wrapped, so over several levels the
// adjustments chain. Members added to the base afterwards do not appear here.
void TypeInfo::Inherit(const TypeInfo& base, const void* (*toBase)(const void*), void* (*toBaseMutable)(void*),
                       std::shared_ptr<void> (*cast)(const std::shared_ptr<void>&)) {
  using namespace Common::Template;
  for (const FieldInfo& inherited : base.fields_) {
    FieldInfo field;
    field.name = inherited.name;
    field.type = inherited.type;
    // The base's function is captured by copy, so the wrapper still works if the base's entry is
    // reset later.
    field.get = [f = inherited.get, toBase](const void* object) { return f(toBase(object)); };
    field.set = [f = inherited.set, toBaseMutable](void* object, const std::any& value) {
      return f(toBaseMutable(object), value);
    };
    field.writeJson = [f = inherited.writeJson, toBase](JsonOut& out, const void* object) { f(out, toBase(object)); };
    field.readJson = [f = inherited.readJson, toBaseMutable](const rapidjson::Value& in, void* object,
                                                             JsonReadContext& context) {
      f(in, toBaseMutable(object), context);
    };
    field.writeBinary = [f = inherited.writeBinary, toBase](BinaryWriter& out, const void* object) {
      f(out, toBase(object));
    };
    field.readBinary = [f = inherited.readBinary, toBaseMutable](BinaryReader& in, void* object) {
      f(in, toBaseMutable(object));
    };
    AddField(std::move(field));
  }
  for (const PropertyInfo& inherited : base.properties_) {
    PropertyInfo property;
    property.name = inherited.name;
    property.type = inherited.type;
    property.get = [f = inherited.get, toBase](const void* object) { return f(toBase(object)); };
    // An empty setter has to stay empty: a wrapper around it would make a read-only property look
    // writable and throw std::bad_function_call when used.
    if (inherited.set) {
      property.set = [f = inherited.set, toBaseMutable](void* object, const std::any& value) {
        return f(toBaseMutable(object), value);
      };
    }
    AddProperty(std::move(property));
  }
  // Storing a plain pointer works because entries are never freed.
  bases_.push_back({&base, cast});
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) {
  const Tables& tables = Registry();
  auto it = tables.byName.find(fullName);
  return it == tables.byName.end() ? nullptr : it->second;
}

// Full names are unique across modules, so the module only filters the match and cannot choose
// between two classes of one name.
const TypeInfo* TypeRegistry::Find(std::string_view fullName, std::string_view module) {
  const TypeInfo* info = Find(fullName);
  return info && info->Module() == module ? info : nullptr;
}

// Leaves both maps agreeing on one entry per name and per class. A class registered before gets
// its old entry back, so existing pointers and base links follow it.
TypeInfo& TypeRegistry::Prepare(std::string fullName, std::type_index type) {
  Tables& tables = Registry();
  TypeInfo* info = nullptr;
  if (auto it = tables.byType.find(type); it != tables.byType.end()) {
    info = it->second;
    // Frees the old name, so a class moved from "A" to "B" is no longer found as "A".
    tables.byName.erase(info->Name());
  }
  // Since the class's own name was removed above, a match here belongs to a different class.
  if (auto it = tables.byName.find(fullName); it != tables.byName.end()) {
    // The name moves to another class: the old one is no longer registered.
    tables.byType.erase(it->second->CppType());
    // Erased last, as the line above still reads the entry through this iterator. The displaced
    // entry itself stays in `all`.
    tables.byName.erase(it);
  }
  if (!info) info = tables.all.emplace_back(std::make_unique<TypeInfo>()).get();
  // The name is copied, not moved, because it is needed again as the key below.
  info->Reset(fullName, type);
  tables.byName[fullName] = info;
  tables.byType[type] = info;
  return *info;
}

}  // namespace Common::Utils
