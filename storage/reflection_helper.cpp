// ReflectionHelper: reading the class out of a function signature, and the registry look-ups.
#include "storage/reflection_helper.h"

#include <exception>

#include "engine/core/log.h"

namespace Common::Utils {

namespace {

constexpr std::string_view kUnknown = "UnknowClassName";

// Names the compilers give anonymous scopes, which hold "(" and ")" but are part of a qualified name.
constexpr std::string_view kAnonymousScopes[] = {"(anonymous namespace)", "(anonymous class)", "(anonymous struct)"};

bool StartsAnonymousScope(std::string_view text) {
  for (std::string_view scope : kAnonymousScopes) {
    if (text.starts_with(scope)) return true;
  }
  return false;
}

// The qualified name of the function: the text before its parameter list, after the return type.
std::string_view QualifiedName(std::string_view function) {
  int angle = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < function.size(); ++i) {
    const char c = function[i];
    if (c == '<') {
      ++angle;
    } else if (c == '>' && angle > 0) {
      --angle;
    } else if (angle == 0 && c == '(') {
      if (StartsAnonymousScope(function.substr(i))) {
        i = function.find(')', i);
        continue;
      }
      if (i + 1 < function.size() && (function[i + 1] == '*' || function[i + 1] == '&')) {
        start = i + 1;  // a return type that is a pointer to a function: the name follows inside
        continue;
      }
      return function.substr(start, i - start);
    } else if (angle == 0 && (c == ' ' || c == '*' || c == '&')) {
      start = i + 1;
    }
  }
  return {};
}

}  // namespace

std::string ReflectionHelper::ClassNameOfFunction(std::string_view function) {
  const std::string_view name = QualifiedName(function);
  // The scope just before the function's own name, without its template arguments.
  std::size_t end = std::string_view::npos;
  int angle = 0;
  for (std::size_t i = name.size(); i-- > 1;) {
    if (name[i] == '>') ++angle;
    if (name[i] == '<' && angle > 0) --angle;
    if (angle == 0 && name[i] == ':' && name[i - 1] == ':') {
      end = i - 1;
      break;
    }
  }
  if (end == std::string_view::npos) return std::string(kUnknown);
  std::string_view scope = name.substr(0, end);
  angle = 0;
  std::size_t begin = 0;
  for (std::size_t i = scope.size(); i-- > 1;) {
    if (scope[i] == '>') ++angle;
    if (scope[i] == '<' && angle > 0) --angle;
    if (angle == 0 && scope[i] == ':' && scope[i - 1] == ':') {
      begin = i + 1;
      break;
    }
  }
  scope = scope.substr(begin);
  scope = scope.substr(0, scope.find('<'));
  if (scope.empty() || scope == "{anonymous}" || StartsAnonymousScope(scope)) return std::string(kUnknown);
  return std::string(scope);
}

std::shared_ptr<void> ReflectionHelper::CreateErased(std::string_view nameSpace, std::string_view className,
                                                     std::string_view assemblyName, const std::vector<std::any>& args,
                                                     std::type_index target) {
  const std::string full_name = std::string(nameSpace) + "." + std::string(className);
  const TypeInfo* type = TypeRegistry::Find(full_name, assemblyName);
  if (!type) type = TypeRegistry::Find(full_name, TypeRegistry::kDefaultModule);
  if (!type || !type->IsA(target)) return nullptr;
  try {
    return type->Upcast(type->Create(args), target);
  } catch (const std::exception& error) {
    engine::LogError("ReflectionHelper.CreateInstance failed! type = {0} with err = {1}", full_name, error.what());
  } catch (...) {
    engine::LogError("ReflectionHelper.CreateInstance failed! type = {0} with err = {1}", full_name, "unknown error");
  }
  return nullptr;
}

std::any ReflectionHelper::GetErased(ObjectRef object, std::string_view field) {
  const PropertyInfo* property = object.type ? object.type->FindProperty(field) : nullptr;
  if (!property) return {};
  try {
    return property->get(object.object);
  } catch (const std::exception& error) {
    engine::LogError("ReflectionHelper.GetObjectValue failed! field = {0} with err = {1}", field, error.what());
  } catch (...) {
    engine::LogError("ReflectionHelper.GetObjectValue failed! field = {0} with err = {1}", field, "unknown error");
  }
  return {};
}

bool ReflectionHelper::SetErased(ObjectRef object, std::string_view field, const std::any& value) {
  const PropertyInfo* property = object.type ? object.type->FindProperty(field) : nullptr;
  if (!property || !property->set) return false;
  try {
    // The object was given as non-const to SetObjectValue; ResolveObject only hands it on as const.
    return property->set(const_cast<void*>(object.object), value);
  } catch (const std::exception& error) {
    engine::LogError("ReflectionHelper.SetObjectValue failed! field = {0} with err = {1}", field, error.what());
  } catch (...) {
    engine::LogError("ReflectionHelper.SetObjectValue failed! field = {0} with err = {1}", field, "unknown error");
  }
  return false;
}

}  // namespace Common::Utils
