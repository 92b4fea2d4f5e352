// WriteBinary / ReadBinary: the binary form of every value kind the serializers know, chosen by C++ type.
//
// The same kinds as the JSON form (storage/serialization_json_codec.h) except the Serialization
// wrappers: bool, integers and enumerations (range-checked on reading), float and double, std::string,
// std::vector, OrderedMap, registered records and std::shared_ptr to registered records. A shared
// pointer keeps the object's identity: an object reached twice is written once and read back as one
// object (cycles included). The object's own class, which must be registered, is written and made
// again on reading, as long as it is the expected type or registered with that as a Base. A record's fields are
// written with their names, so a field the type no longer has is skipped and a field the file lacks
// keeps the value the object had.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "storage/binary_serialize_stream.h"
#include "storage/serialization_error.h"
#include "storage/serialization_traits.h"
#include "storage/type_registry_fwd.h"

namespace Common::Template {

// Record forms through the registry (storage/binary_serialize_codec.cpp).
void WriteRecordBinary(BinaryWriter& out, const Common::Utils::TypeInfo& type, const void* object);
void ReadRecordBinary(BinaryReader& in, const Common::Utils::TypeInfo& type, void* object);
// Null, a new Shared object or a Reference: as a pointer to an object of the registered type `expected`.
void WriteSharedBinary(BinaryWriter& out, Common::Utils::ObjectRef object);
std::shared_ptr<void> ReadSharedBinary(BinaryReader& in, std::type_index expected);

template <typename T>
void WriteBinary(BinaryWriter& out, const T& value);
template <typename T>
void ReadBinary(BinaryReader& in, T& value);

template <typename T>
void WriteBinary(BinaryWriter& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out.Tag(value ? BinaryTag::True : BinaryTag::False);
  } else if constexpr (std::is_enum_v<T>) {
    WriteBinary(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out.Tag(BinaryTag::Int);
    out.VarInt(value);
  } else if constexpr (std::is_integral_v<T>) {
    out.Tag(BinaryTag::UInt);
    out.VarUInt(value);
  } else if constexpr (std::is_same_v<T, float>) {
    out.Tag(BinaryTag::Float32);
    out.Float32(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    out.Tag(BinaryTag::Float64);
    out.Float64(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.Tag(BinaryTag::String);
    out.Text(value);
  } else if constexpr (IsVector<T>::value) {
    NestingGuard guard(out.depth());
    out.Tag(BinaryTag::List);
    out.VarUInt(value.size());
    for (const auto& item : value) WriteBinary<typename T::value_type>(out, item);
  } else if constexpr (IsOrderedMap<T>::value) {
    NestingGuard guard(out.depth());
    out.Tag(BinaryTag::Map);
    out.VarUInt(value.size());
    for (const auto& entry : value) {
      out.Text(entry.key);
      WriteBinary(out, entry.value);
    }
  } else if constexpr (IsSharedPtr<T>::value) {
    if (!value) {
      out.Tag(BinaryTag::Null);
    } else {
      WriteSharedBinary(out, Common::Utils::RequireStoredObject(*value));
    }
  } else {
    static_assert(kIsRecord<T>, "no binary form for this type");
    WriteRecordBinary(out, Common::Utils::RequireRegisteredType(typeid(T)), &value);
  }
}

template <typename T>
void ReadBinary(BinaryReader& in, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    const BinaryTag tag = in.Tag();
    if (tag != BinaryTag::True && tag != BinaryTag::False) in.Fail("expected a boolean");
    value = tag == BinaryTag::True;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    ReadBinary(in, raw);
    value = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    const BinaryTag tag = in.Tag();
    if (tag == BinaryTag::Int) {
      const int64_t raw = in.VarInt();
      if (!std::in_range<T>(raw)) in.Fail("integer out of range");
      value = static_cast<T>(raw);
    } else if (tag == BinaryTag::UInt) {
      const uint64_t raw = in.VarUInt();
      if (!std::in_range<T>(raw)) in.Fail("integer out of range");
      value = static_cast<T>(raw);
    } else {
      in.Fail("expected an integer");
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    const BinaryTag tag = in.Tag();
    if (tag == BinaryTag::Float32) {
      value = static_cast<T>(in.Float32());
    } else if (tag == BinaryTag::Float64) {
      value = static_cast<T>(in.Float64());
    } else {
      in.Fail("expected a number");
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (in.Tag() != BinaryTag::String) in.Fail("expected a string");
    value = in.Text();
  } else if constexpr (IsVector<T>::value) {
    NestingGuard guard(in.depth());
    if (in.Tag() != BinaryTag::List) in.Fail("expected a list");
    const std::size_t count = in.Count();
    value.clear();
    for (std::size_t i = 0; i < count; ++i) {
      typename T::value_type item{};
      ReadBinary(in, item);
      value.push_back(std::move(item));
    }
  } else if constexpr (IsOrderedMap<T>::value) {
    NestingGuard guard(in.depth());
    if (in.Tag() != BinaryTag::Map) in.Fail("expected a map");
    const std::size_t count = in.Count();
    value.Clear();
    for (std::size_t i = 0; i < count; ++i) {
      std::string key = in.Text();
      std::remove_cvref_t<decltype(value.begin()->value)> item{};
      ReadBinary(in, item);
      if (!value.TryAdd(key, std::move(item))) in.Fail("duplicate map key \"" + key + "\"");
    }
  } else if constexpr (IsSharedPtr<T>::value) {
    using Element = typename T::element_type;
    value = std::static_pointer_cast<Element>(ReadSharedBinary(in, typeid(Element)));
  } else {
    static_assert(kIsRecord<T>, "no binary form for this type");
    ReadRecordBinary(in, Common::Utils::RequireRegisteredType(typeid(T)), &value);
  }
}

}  // namespace Common::Template
