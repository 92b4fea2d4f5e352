// The kinds of C++ values the JSON and binary encodings know, and the map pairing both share.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "storage/ordered_map.h"

namespace Common::Template {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsOrderedMap : std::false_type {};
template <typename V>
struct IsOrderedMap<Common::Utils::OrderedMap<V>> : std::true_type {};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Numbers, booleans, enumerations and text: written as one JSON scalar or one tagged binary value.
template <typename T>
inline constexpr bool kIsScalar = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

// A class that is none of the above is a record: it is written through its TypeRegistry entry.
template <typename T>
inline constexpr bool kIsRecord =
    std::is_class_v<T> && !kIsScalar<T> && !IsVector<T>::value && !IsOrderedMap<T>::value && !IsSharedPtr<T>::value;

// Rebuilds `map` from index-aligned key and value lists: entry i is (keys[i], values[i]) for i below
// the shorter length, in order; the longer list's extra entries are ignored. A key that comes again
// keeps its first value, with a warning.
template <typename V>
void PairIntoMap(Common::Utils::OrderedMap<V>& map, const std::vector<std::string>& keys, const std::vector<V>& values) {
  map.Clear();
  const std::size_t n = std::min(keys.size(), values.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!map.TryAdd(keys[i], values[i])) engine::LogWarning("Serialization: duplicate key {0} ignored", keys[i]);
  }
}

}  // namespace Common::Template
