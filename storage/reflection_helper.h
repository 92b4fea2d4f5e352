// ReflectionHelper: the calling class's name for log lines, objects by class name, properties by name.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#if __has_include(<source_location>)
#include <source_location>
#endif

#include "storage/type_registry.h"

namespace Common::Utils {

// Works over TypeRegistry: only registered classes can be created or have their properties read.
// Nothing here throws: a failure gives "UnknowClassName", none, nullptr or false.
class ReflectionHelper {
 public:
  // The simple name of the class whose member function (or a lambda or task body inside one) calls
  // this: "AssetBundleManager" from Common::Utils::AssetBundleManager::Load or a callback in it.
  // Read from the caller's qualified function name, so for a class nested in another it is the
  // innermost class, and from a free function in a namespace it is the namespace's name. Where the
  // compiler gives no qualified name of the caller (clang before 15) and for a free function outside
  // any namespace: "UnknowClassName".
#if defined(__cpp_lib_source_location)
  static std::string GetCurrentClassName(std::source_location caller = std::source_location::current()) {
    return ClassNameOfFunction(caller.function_name());
  }
#else
  static std::string GetCurrentClassName(const char* caller = __builtin_FUNCTION()) { return ClassNameOfFunction(caller); }
#endif

  // The class part of a compiler's function signature text (__PRETTY_FUNCTION__ or
  // std::source_location::function_name()), as GetCurrentClassName describes it.
  static std::string ClassNameOfFunction(std::string_view function);

  // A new object of the class registered as nameSpace + "." + className in the module `assemblyName`,
  // or else in the system's own module (TypeRegistry::kDefaultModule); the three-argument form looks
  // in the system's own module only. Without arguments the parameterless constructor is used,
  // otherwise the first registered constructor the arguments convert to. nullptr when the class is
  // not found, no constructor matches, the constructor throws (logged as
  // "ReflectionHelper.CreateInstance failed! type = {0} with err = {1}") or the class is not a T
  // (neither T nor registered with T as a Base).
  template <typename T>
  static std::shared_ptr<T> CreateInstance(std::string_view nameSpace, std::string_view className,
                                           const std::vector<std::any>& args = {}) {
    return CreateInstance<T>(nameSpace, className, TypeRegistry::kDefaultModule, args);
  }
  template <typename T>
  static std::shared_ptr<T> CreateInstance(std::string_view nameSpace, std::string_view className,
                                           std::string_view assemblyName, const std::vector<std::any>& args = {}) {
    return std::static_pointer_cast<T>(CreateErased(nameSpace, className, assemblyName, args, typeid(T)));
  }

  // The value of the registered property `_field` of `_obj`'s class (its actual class when that is
  // registered and O is polymorphic). None when there is no such property (stored fields are not
  // looked up), its getter throws (logged as "ReflectionHelper.GetObjectValue failed! field = {0}
  // with err = {1}") or its value is not exactly a T.
  template <typename T, typename O>
  static std::optional<T> GetObjectValue(const O& _obj, std::string_view _field) {
    std::any value = GetErased(ResolveObject(_obj), _field);
    if (const T* typed = std::any_cast<T>(&value)) return *typed;
    return std::nullopt;
  }

  // Sets the registered property `_field` of `_obj` through its setter. False when there is no such
  // property, it is read-only, the value does not convert to its type (ConvertArgument) or the setter
  // throws (logged as "ReflectionHelper.SetObjectValue failed! field = {0} with err = {1}").
  template <typename T, typename O>
  static bool SetObjectValue(O& _obj, std::string_view _field, const T& value) {
    return SetErased(ResolveObject(_obj), _field, std::any(value));
  }

 private:
  static std::shared_ptr<void> CreateErased(std::string_view nameSpace, std::string_view className,
                                            std::string_view assemblyName, const std::vector<std::any>& args,
                                            std::type_index target);
  static std::any GetErased(ObjectRef object, std::string_view field);
  static bool SetErased(ObjectRef object, std::string_view field, const std::any& value);
};

}  // namespace Common::Utils
