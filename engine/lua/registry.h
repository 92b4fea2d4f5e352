// Registry: the one declaration of the script surface, from which environments bind host classes
// and Describe() prints their documentation.
//
// Each subsystem declares its classes once, with their full script path:
//   registry.Class<ResManager>("Common.Utils.ResManager")
//       .Static("ALoadAsync", &ResManager::ALoadAsync)          // Common.Utils.ResManager.ALoadAsync(...)
//       .Method("Release", &ResManager::Release)                // obj:Release(...)
//       .Getter("AssetBundleMap", &ResManager::GetAssetBundleMap) // obj.AssetBundleMap
//       .Property("Sync", &ResManager::GetSync, &ResManager::SetSync);  // obj.Sync, obj.Sync = v
// Argument and result conversion is deduced from the C++ signatures (see stack.h and the headers it
// names). A LuaEnv binds a registry with LuaEnv::Bind; the registry must outlive the environments
// bound to it (the process-wide Registry::Default() does).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/lua/class_info.h"
#include "engine/lua/record.h"

namespace engine::lua {

template <typename T>
class ClassBuilder;

// A value record type known to the registry (see record.h): its script type lives at `path`.
struct RecordInfo {
  std::string name;                 // "Vector3"
  std::string path;                 // "engine.Vector3"
  const void* key;                  // detail::RecordKey<T>()
  std::vector<std::string> fields;  // in constructor order
  void (*pushDefault)(lua_State* L);  // pushes T{} (the defaults of missing fields)
  std::string script;  // Lua run with the type table as `...` to add its methods and operators
};

class Registry {
 public:
  // A registry that knows the engine's math records (math_records.h) and no classes.
  Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // The registry of the running program.
  static Registry& Default();

  // Declares host class T at the script path fullName ("Common.Utils.ResManager") and returns a
  // builder for its members. Declaring T again returns a builder that adds to it. Throws
  // std::logic_error when the path is taken by another type or T was declared under another path.
  template <typename T>
  ClassBuilder<T> Class(const std::string& fullName);

  // Declares a record type whose script type table lives at path (default "engine." + its name).
  // script (optional) is Lua code run with the type table as `...`, to add methods and operators.
  template <RecordType T>
  Registry& AddRecord(std::string path = {}, std::string script = {});

  const ClassInfo* Find(std::string_view fullName) const;
  const ClassInfo* Find(std::type_index type) const;
  const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }
  const std::vector<RecordInfo>& records() const { return records_; }

  // The script surface as text: every record and class, sorted by path, with its members and their
  // parameter and result types, one per line. For example:
  //   class Common.Utils.FileHelper
  //     static   SafeReadAllText(string) -> string?
  //     method   Release(integer)
  //     get      AssetBundleMap : {string: string}
  //     get/set  Sync : boolean
  //     event    onSpawn(number)
  std::string Describe() const;

  // Registration functions that have run on this registry, so that each runs once per registry:
  // true the first time `registration` is marked, false after.
  bool MarkRegistered(void (*registration)(Registry&)) { return registered_.insert(registration).second; }

  // Used by ClassBuilder.
  ClassInfo& DeclareClass(const std::string& fullName, std::type_index type, const void* key, bool isObject);

 private:
  void AddRecordInfo(RecordInfo info);

  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::vector<RecordInfo> records_;
  std::set<void (*)(Registry&)> registered_;
};

template <RecordType T>
Registry& Registry::AddRecord(std::string path, std::string script) {
  RecordInfo info;
  info.name = RecordTraits<T>::kName;
  info.path = path.empty() ? "engine." + info.name : std::move(path);
  info.key = detail::RecordKey<T>();
  for (const RecordField<T>& field : RecordTraits<T>::kFields) info.fields.emplace_back(field.name);
  info.pushDefault = [](lua_State* L) { Stack<T>::Push(L, T{}); };
  info.script = std::move(script);
  AddRecordInfo(std::move(info));
  return *this;
}

}  // namespace engine::lua

#include "engine/lua/class_builder.h"
