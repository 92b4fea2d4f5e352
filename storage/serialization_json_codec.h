// WriteJson / ReadJson: the JSON form of every value kind the serializers know, chosen by C++ type.
//
//   bool                      true / false
//   integers, enumerations    a JSON integer (read back range-checked)
//   float, double             a JSON number (NaN and infinities cannot be written)
//   std::string               a JSON string
//   std::vector<T>            an array of T
//   OrderedMap<V>             {"keys": [...], "values": [...]}, the map form of Serialization
//   std::shared_ptr<R>        null, or the object form of the object's own class, which must be
//                             registered; reading makes an R. JSON keeps no identity: an object
//                             reached twice is written twice, a cycle is refused by the depth limit
//   a registered record R     an object with R's stored fields, in registration order; on reading,
//                             members the type does not have are ignored and missing ones keep the
//                             value the object had
//   a class with members WriteJson(JsonOut&) const and ReadJson(const rapidjson::Value&,
//   JsonReadContext&)         its own form (the Serialization wrappers)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "storage/serialization_error.h"
#include "storage/serialization_traits.h"
#include "storage/type_registry_fwd.h"

namespace Common::Template {

// The writer side: a compact or an indented JSON text. Objects and arrays may nest
// kMaxSerializationDepth deep; Double and Float refuse NaN and infinities (SerializationError).
class JsonOut {
 public:
  virtual ~JsonOut() = default;
  virtual void Null() = 0;
  virtual void Bool(bool value) = 0;
  virtual void Int64(int64_t value) = 0;
  virtual void Uint64(uint64_t value) = 0;
  virtual void Double(double value) = 0;
  // The shortest text that reads back as the same float (0.1f is written 0.1).
  virtual void Float(float value) = 0;
  virtual void String(std::string_view text) = 0;
  virtual void Key(std::string_view name) = 0;
  virtual void StartObject() = 0;
  virtual void EndObject() = 0;
  virtual void StartArray() = 0;
  virtual void EndArray() = 0;
};

// Where the reader is in the document ("$.values[2].m_Crc"), for error messages, and how deep.
class JsonReadContext {
 public:
  // Enters a member or an array element until destroyed; deeper than kMaxSerializationDepth fails.
  class Step {
   public:
    Step(JsonReadContext& context, std::string segment);
    ~Step() { context_.path_.pop_back(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    JsonReadContext& context_;
  };
  Step Member(std::string_view name) { return Step(*this, "." + std::string(name)); }
  Step Index(std::size_t index) { return Step(*this, "[" + std::to_string(index) + "]"); }

  // Throws SerializationError("<path>: <what>").
  [[noreturn]] void Fail(std::string_view what) const;

 private:
  std::vector<std::string> path_;
};

// Record forms through the registry (storage/serialization_json_codec.cpp).
void WriteRecordJson(JsonOut& out, Common::Utils::ObjectRef record);
void ReadRecordJson(const rapidjson::Value& in, const Common::Utils::TypeInfo& type, void* object, JsonReadContext& context);
// A new object of the registered type `expected`, filled from `in` (an object), as a pointer to it.
std::shared_ptr<void> ReadSharedRecordJson(const rapidjson::Value& in, std::type_index expected, JsonReadContext& context);

template <typename T>
concept HasJsonForm = requires(const T& value, T& target, JsonOut& out, const rapidjson::Value& in, JsonReadContext& context) {
  value.WriteJson(out);
  target.ReadJson(in, context);
};

template <typename T>
void WriteJson(JsonOut& out, const T& value);
template <typename T>
void ReadJson(const rapidjson::Value& in, T& value, JsonReadContext& context);

// Reads the "keys" and "values" arrays of a map-form object `in`; a missing one gives an empty list.
template <typename V>
void ReadMapLists(const rapidjson::Value& in, std::vector<std::string>& keys, std::vector<V>& values,
                  JsonReadContext& context) {
  keys.clear();
  values.clear();
  if (auto member = in.FindMember("keys"); member != in.MemberEnd()) {
    JsonReadContext::Step step = context.Member("keys");
    ReadJson(member->value, keys, context);
  }
  if (auto member = in.FindMember("values"); member != in.MemberEnd()) {
    JsonReadContext::Step step = context.Member("values");
    ReadJson(member->value, values, context);
  }
}

template <typename T>
void WriteJson(JsonOut& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out.Bool(value);
  } else if constexpr (std::is_enum_v<T>) {
    WriteJson(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out.Int64(value);
  } else if constexpr (std::is_integral_v<T>) {
    out.Uint64(value);
  } else if constexpr (std::is_same_v<T, float>) {
    out.Float(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    out.Double(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.String(value);
  } else if constexpr (HasJsonForm<T>) {
    value.WriteJson(out);
  } else if constexpr (IsVector<T>::value) {
    out.StartArray();
    for (const auto& item : value) WriteJson<typename T::value_type>(out, item);
    out.EndArray();
  } else if constexpr (IsOrderedMap<T>::value) {
    out.StartObject();
    out.Key("keys");
    out.StartArray();
    for (const auto& entry : value) out.String(entry.key);
    out.EndArray();
    out.Key("values");
    out.StartArray();
    for (const auto& entry : value) WriteJson(out, entry.value);
    out.EndArray();
    out.EndObject();
  } else if constexpr (IsSharedPtr<T>::value) {
    if (!value) {
      out.Null();
    } else {
      WriteRecordJson(out, Common::Utils::RequireStoredObject(*value));
    }
  } else {
    static_assert(kIsRecord<T>, "no JSON form for this type");
    WriteRecordJson(out, {&Common::Utils::RequireRegisteredType(typeid(T)), &value});
  }
}

template <typename T>
void ReadJson(const rapidjson::Value& in, T& value, JsonReadContext& context) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!in.IsBool()) context.Fail("expected true or false");
    value = in.GetBool();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    ReadJson(in, raw, context);
    value = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    if (in.IsInt64() && std::in_range<T>(in.GetInt64())) {
      value = static_cast<T>(in.GetInt64());
    } else if (in.IsUint64() && std::in_range<T>(in.GetUint64())) {
      value = static_cast<T>(in.GetUint64());
    } else {
      context.Fail(in.IsInt64() || in.IsUint64() ? "integer out of range" : "expected an integer");
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!in.IsNumber()) context.Fail("expected a number");
    value = static_cast<T>(in.GetDouble());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!in.IsString()) context.Fail("expected a string");
    value.assign(in.GetString(), in.GetStringLength());
  } else if constexpr (HasJsonForm<T>) {
    value.ReadJson(in, context);
  } else if constexpr (IsVector<T>::value) {
    if (!in.IsArray()) context.Fail("expected an array");
    value.clear();
    value.reserve(in.Size());
    for (rapidjson::SizeType i = 0; i < in.Size(); ++i) {
      JsonReadContext::Step step = context.Index(i);
      typename T::value_type item{};
      ReadJson(in[i], item, context);
      value.push_back(std::move(item));
    }
  } else if constexpr (IsOrderedMap<T>::value) {
    if (!in.IsObject()) context.Fail("expected an object with \"keys\" and \"values\"");
    std::vector<std::string> keys;
    std::vector<std::remove_cvref_t<decltype(value.begin()->value)>> values;
    ReadMapLists(in, keys, values, context);
    PairIntoMap(value, keys, values);
  } else if constexpr (IsSharedPtr<T>::value) {
    using Element = typename T::element_type;
    value = in.IsNull() ? nullptr : std::static_pointer_cast<Element>(ReadSharedRecordJson(in, typeid(Element), context));
  } else {
    static_assert(kIsRecord<T>, "no JSON form for this type");
    ReadRecordJson(in, Common::Utils::RequireRegisteredType(typeid(T)), &value, context);
  }
}

}  // namespace Common::Template
