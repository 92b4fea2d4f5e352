// TypeRegistry: classes registered by name with their stored fields, properties, constructors and bases.
//
// The one place where a C++ class becomes known at run time: the serializers read and write its
// stored fields, ReflectionHelper creates it by name and reads its properties, and the script bridge
// can list both. Nothing is discovered by itself; a class takes part once it is registered:
//
//   TypeRegistry::Register<DownloadItem>("Common.Utils.DownloadItem")
//       .Field("m_Key", &DownloadItem::m_Key)          // stored (JSON and binary), in this order
//       .Field("m_Crc", &DownloadItem::m_Crc)
//       .Property("Key", &DownloadItem::Key)            // read-only property
//       .Property("Path", &DownloadItem::Path, &DownloadItem::SetPath)
//       .Constructor<std::string, std::string, std::string, uint32_t, uint64_t>();
//   TypeRegistry::Register<Derived>("Game.Derived").Base<Base>().Field(...);
//
// A parameterless constructor is registered by itself when the class has one that TypeBuilder<T>
// may call (a class may befriend TypeBuilder<T> to offer a private one). Register at start-up, on the
// main thread; registering a class or a name again replaces the earlier entry.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "storage/binary_serialize_codec.h"
#include "storage/serialization_json_codec.h"
#include "storage/type_registry_fwd.h"

namespace Common::Utils {

namespace registry_detail {

template <typename M, typename Source>
bool TryNumber(const std::any& value, std::optional<M>& result) {
  const Source* source = std::any_cast<Source>(&value);
  if (!source) return false;
  if constexpr (std::is_integral_v<M> && std::is_integral_v<Source>) {
    if (std::in_range<M>(*source)) result = static_cast<M>(*source);
  } else if constexpr (std::is_floating_point_v<M> && (std::is_integral_v<Source> || sizeof(Source) <= sizeof(M))) {
    result = static_cast<M>(*source);
  }
  return true;
}

template <typename M, typename... Sources>
std::optional<M> ConvertNumber(const std::any& value) {
  std::optional<M> result;
  (TryNumber<M, Sources>(value, result) || ...);
  return result;
}

}  // namespace registry_detail

// A dynamically typed value as an M: the value itself when it holds an M; for a number target, any
// integer that fits, or a float or double that widens (never a fraction cut off, never a float
// narrowed); for text, a const char* (not null) or a std::string_view. Otherwise none.
template <typename M>
std::optional<M> ConvertArgument(const std::any& value) {
  if (const M* exact = std::any_cast<M>(&value)) return *exact;
  if constexpr (std::is_same_v<M, std::string>) {
    if (const auto* text = std::any_cast<const char*>(&value); text && *text) return std::string(*text);
    if (const auto* view = std::any_cast<std::string_view>(&value)) return std::string(*view);
  } else if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
    return registry_detail::ConvertNumber<M, signed char, short, int, long, long long, unsigned char, unsigned short,
                                          unsigned, unsigned long, unsigned long long, float, double>(value);
  }
  return std::nullopt;
}

// One stored field. The object pointers point to an object of the registered class.
struct FieldInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::any(const void*)> get;
  // False when the value does not convert to the field's type (ConvertArgument).
  std::function<bool(void*, const std::any&)> set;
  std::function<void(Common::Template::JsonOut&, const void*)> writeJson;
  std::function<void(const rapidjson::Value&, void*, Common::Template::JsonReadContext&)> readJson;
  std::function<void(Common::Template::BinaryWriter&, const void*)> writeBinary;
  std::function<void(Common::Template::BinaryReader&, void*)> readBinary;
};

// One property: a getter and, unless read-only, a setter.
struct PropertyInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::any(const void*)> get;
  std::function<bool(void*, const std::any&)> set;  // empty for a read-only property
};

class TypeInfo {
 public:
  // "Common.Utils.DownloadItem"; its parts before and after the last ".".
  const std::string& Name() const { return name_; }
  std::string_view Namespace() const;
  std::string_view SimpleName() const;
  // The code module the class belongs to (TypeRegistry::kDefaultModule unless registered otherwise).
  const std::string& Module() const { return module_; }
  std::type_index CppType() const { return type_; }

  // Stored fields and properties in registration order (a Base's ones where Base was called).
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view name) const;
  const std::vector<PropertyInfo>& Properties() const { return properties_; }
  const PropertyInfo* FindProperty(std::string_view name) const;

  // A new object by its parameterless constructor; nullptr when it has none.
  std::shared_ptr<void> Create() const;
  // A new object by the first registered constructor with as many parameters as `args` that every
  // argument converts to (ConvertArgument); nullptr when none matches. A constructor's exception
  // passes through.
  std::shared_ptr<void> Create(const std::vector<std::any>& args) const;

  // True when the class is `target` or has it among its registered bases (at any depth).
  bool IsA(std::type_index target) const;
  // `object` (an object of this class) as a pointer to its `target` part; nullptr when not IsA.
  std::shared_ptr<void> Upcast(const std::shared_ptr<void>& object, std::type_index target) const;

 private:
  friend class TypeRegistry;
  template <typename>
  friend class TypeBuilder;

  using Factory = std::function<std::shared_ptr<void>(const std::vector<std::any>&)>;
  struct Constructor {
    std::size_t arity;
    Factory make;
  };
  struct BaseLink {
    const TypeInfo* base;
    std::shared_ptr<void> (*cast)(const std::shared_ptr<void>&);
  };

  void Reset(std::string name, std::type_index type);
  void AddField(FieldInfo field);
  void AddProperty(PropertyInfo property);
  // Copies the base's fields and properties, reached through the two pointer adjustments.
  void Inherit(const TypeInfo& base, const void* (*toBase)(const void*), void* (*toBaseMutable)(void*),
               std::shared_ptr<void> (*cast)(const std::shared_ptr<void>&));

  std::string name_;
  std::string module_;
  std::type_index type_ = typeid(void);
  std::vector<FieldInfo> fields_;
  std::vector<PropertyInfo> properties_;
  Factory default_;
  std::vector<Constructor> constructors_;
  std::vector<BaseLink> bases_;
};

// Fills the entry of T; returned by TypeRegistry::Register.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {
    if constexpr (requires { new T(); }) {
      info_.default_ = [](const std::vector<std::any>&) -> std::shared_ptr<void> { return std::shared_ptr<T>(new T()); };
    }
  }

  // A stored field: a data member of T or of a base of T.
  template <typename M, typename C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered class");
    using namespace Common::Template;
    FieldInfo field;
    field.name = std::move(name);
    field.type = typeid(M);
    field.get = [member](const void* object) { return std::any(Self(object).*member); };
    field.set = [member](void* object, const std::any& value) {
      std::optional<M> converted = ConvertArgument<M>(value);
      if (converted) Self(object).*member = std::move(*converted);
      return converted.has_value();
    };
    field.writeJson = [member](JsonOut& out, const void* object) { WriteJson(out, Self(object).*member); };
    field.readJson = [member](const rapidjson::Value& in, void* object, JsonReadContext& context) {
      ReadJson(in, Self(object).*member, context);
    };
    field.writeBinary = [member](BinaryWriter& out, const void* object) { WriteBinary(out, Self(object).*member); };
    field.readBinary = [member](BinaryReader& in, void* object) { ReadBinary(in, Self(object).*member); };
    info_.AddField(std::move(field));
    return *this;
  }

  // A read-only property: `getter` is a const member function or any callable taking const T&.
  template <typename Getter>
  TypeBuilder& Property(std::string name, Getter getter) {
    info_.AddProperty(MakeProperty(std::move(name), std::move(getter)));
    return *this;
  }

  // A property with a setter: a member function or any callable taking (T&, value).
  template <typename Getter, typename Setter>
  TypeBuilder& Property(std::string name, Getter getter, Setter setter) {
    using Value = std::decay_t<std::invoke_result_t<Getter, const T&>>;
    PropertyInfo property = MakeProperty(std::move(name), std::move(getter));
    property.set = [setter](void* object, const std::any& value) {
      std::optional<Value> converted = ConvertArgument<Value>(value);
      if (converted) std::invoke(setter, Self(object), std::move(*converted));
      return converted.has_value();
    };
    info_.AddProperty(std::move(property));
    return *this;
  }

  // A constructor ReflectionHelper::CreateInstance may call with arguments of these types.
  template <typename... Args>
  TypeBuilder& Constructor() {
    info_.constructors_.push_back({sizeof...(Args), [](const std::vector<std::any>& args) {
                                     return Make<std::decay_t<Args>...>(args, std::index_sequence_for<Args...>{});
                                   }});
    return *this;
  }

  // A registered base class of T: T takes its fields and properties (as they are now) and an object
  // of T may stand where a B is expected. Throws std::logic_error when B is not registered.
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "B must be a base class of T");
    const TypeInfo* base = FindRegisteredType(typeid(B));
    if (!base) throw std::logic_error("TypeBuilder::Base: register the base class of " + info_.Name() + " first");
    info_.Inherit(
        *base, [](const void* object) -> const void* { return static_cast<const B*>(static_cast<const T*>(object)); },
        [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); },
        [](const std::shared_ptr<void>& object) -> std::shared_ptr<void> {
          return std::shared_ptr<B>(std::static_pointer_cast<T>(object));
        });
    return *this;
  }

  // The code module the class belongs to.
  TypeBuilder& Module(std::string module) {
    info_.module_ = std::move(module);
    return *this;
  }

 private:
  static const T& Self(const void* object) { return *static_cast<const T*>(object); }
  static T& Self(void* object) { return *static_cast<T*>(object); }

  template <typename Getter>
  static PropertyInfo MakeProperty(std::string name, Getter getter) {
    using Value = std::decay_t<std::invoke_result_t<Getter, const T&>>;
    PropertyInfo property;
    property.name = std::move(name);
    property.type = typeid(Value);
    property.get = [getter](const void* object) { return std::any(Value(std::invoke(getter, Self(object)))); };
    return property;
  }

  template <typename... Args, std::size_t... I>
  static std::shared_ptr<void> Make(const std::vector<std::any>& args, std::index_sequence<I...>) {
    std::tuple<std::optional<Args>...> converted{ConvertArgument<Args>(args[I])...};
    if (!(std::get<I>(converted).has_value() && ...)) return nullptr;
    return std::make_shared<T>(std::move(*std::get<I>(converted))...);
  }

  TypeInfo& info_;
};

class TypeRegistry {
 public:
  // The module of every class not registered with another.
  static constexpr std::string_view kDefaultModule = "Framework";

  // Starts (or restarts) the entry of T under its full name "Namespace.Class".
  template <typename T>
  static TypeBuilder<T> Register(std::string fullName) {
    return TypeBuilder<T>(Prepare(std::move(fullName), typeid(T)));
  }

  // By full name; with a module, only a class of that module.
  static const TypeInfo* Find(std::string_view fullName);
  static const TypeInfo* Find(std::string_view fullName, std::string_view module);
  static const TypeInfo* Find(std::type_index type) { return FindRegisteredType(type); }
  template <typename T>
  static const TypeInfo* Find() {
    return FindRegisteredType(typeid(T));
  }

 private:
  static TypeInfo& Prepare(std::string fullName, std::type_index type);
};

}  // namespace Common::Utils
