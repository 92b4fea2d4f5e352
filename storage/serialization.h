// Serialization: the JSON list form {"target": [...]} and map form {"keys": [...], "values": [...]}.
//
//   // the script map file
//   auto map = Serialization<std::string>::FromJson(text);        // none (and an error line) when bad
//   for (const std::string& key : map->ToList()) ...
//
//   // a text table, or the download cache record (values are registered records)
//   Serialization<std::string, DownloadItem> record(items);
//   std::optional<std::string> json = record.ToJson(true);
//
// Both are also values of the JSON form themselves, so a record may hold one as a stored field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "storage/ordered_map.h"
#include "storage/serialization_json.h"
#include "storage/serialization_json_codec.h"
#include "storage/serialization_traits.h"

namespace Common::Template {

template <typename... T>
class Serialization;

// The list form: one object whose single member "target" is the array of the elements, in order.
template <typename T>
class Serialization<T> {
 public:
  Serialization() = default;
  explicit Serialization(std::vector<T> target) : target_(std::move(target)) {}

  // The wrapped list (after reading: the list read).
  std::vector<T>& ToList() { return target_; }
  const std::vector<T>& ToList() const { return target_; }

  std::optional<std::string> ToJson(bool prettyPrint = false) const { return JsonSerializer::ToJson(*this, prettyPrint); }
  // None for text that is not JSON, not an object, or whose "target" is not an array of T. A missing
  // "target" gives an empty list; other members are ignored.
  static std::optional<Serialization> FromJson(std::string_view text) {
    return JsonSerializer::FromJson<Serialization>(text);
  }

  // The JSON form (used by JsonSerializer).
  void WriteJson(JsonOut& out) const {
    out.StartObject();
    out.Key("target");
    Common::Template::WriteJson(out, target_);
    out.EndObject();
  }
  void ReadJson(const rapidjson::Value& in, JsonReadContext& context) {
    if (!in.IsObject()) context.Fail("expected an object with \"target\"");
    target_.clear();
    if (auto member = in.FindMember("target"); member != in.MemberEnd()) {
      JsonReadContext::Step step = context.Member("target");
      Common::Template::ReadJson(member->value, target_, context);
    }
  }

 private:
  std::vector<T> target_;
};

// The map form: an insertion-ordered map stored as two index-aligned arrays, "keys" and "values";
// entry i of the map is (keys[i], values[i]). Keys are text.
template <typename TKey, typename TValue>
class Serialization<TKey, TValue> {
  static_assert(std::is_same_v<TKey, std::string>, "the map form's keys are text");

 public:
  using Map = Common::Utils::OrderedMap<TValue>;

  Serialization() = default;
  explicit Serialization(Map target) : target_(std::move(target)) {}

  // The wrapped map (after reading: the map rebuilt from the two lists).
  Map& ToDictionary() { return target_; }
  const Map& ToDictionary() const { return target_; }

  // The stored lists.
  const std::vector<TKey>& keys() const { return keys_; }
  const std::vector<TValue>& values() const { return values_; }

  // Fills the stored lists from the map: its keys in insertion order, its values in the same order.
  void OnBeforeSerialize() {
    keys_.clear();
    values_.clear();
    for (const auto& entry : target_) {
      keys_.push_back(entry.key);
      values_.push_back(entry.value);
    }
  }
  // Rebuilds the map from the stored lists: (keys[i], values[i]) for i below the shorter length, in
  // order; the longer list's extra entries are ignored, and a key that comes again keeps its first
  // value (with a warning line).
  void OnAfterDeserialize() { PairIntoMap(target_, keys_, values_); }

  // Writes the lists OnBeforeSerialize would store (the wrapper itself is left as it is).
  std::optional<std::string> ToJson(bool prettyPrint = false) const { return JsonSerializer::ToJson(*this, prettyPrint); }
  // Reads the two lists (a missing one is empty) and calls OnAfterDeserialize. None for text that is
  // not JSON, not an object, or whose lists do not hold TKey and TValue.
  static std::optional<Serialization> FromJson(std::string_view text) {
    return JsonSerializer::FromJson<Serialization>(text);
  }

  // The JSON form (used by JsonSerializer).
  void WriteJson(JsonOut& out) const { Common::Template::WriteJson(out, target_); }
  void ReadJson(const rapidjson::Value& in, JsonReadContext& context) {
    if (!in.IsObject()) context.Fail("expected an object with \"keys\" and \"values\"");
    ReadMapLists(in, keys_, values_, context);
    OnAfterDeserialize();
  }

 private:

  std::vector<TKey> keys_;
  std::vector<TValue> values_;
  Map target_;
};

}  // namespace Common::Template
