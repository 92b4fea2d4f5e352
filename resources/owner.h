// Owner: the small value under which the resource manager files operation handles and keyed records.
//
// An owner is one of
//   absent          Owner{}                  nothing is filed under it (handles go to the global list)
//   text            Owner("Assets/x.txt")    equal texts are the same owner (a key, an atlas name,
//                                            the fixed "NoRefer")
//   engine object   Owner(gameObject)        by ObjectId (ids are never reused, so a destroyed
//                                            object's filings can still be unloaded by its owner value)
//   host object     Owner::Host(this)        by address; the object must unload itself before its
//                                            address can be reused
//   shared object   Owner::Shared(ptr)       by address, and the owner keeps the object alive while
//                                            anything is filed under it (keyed records use this)
//   script table    Owner::ScriptTable(id, keep)   by the table's identity in the script runtime;
//                                            `keep` holds the table alive so its identity cannot be
//                                            reused (resources/owner_script.h makes one from a
//                                            LuaTableRef)
// Owners of different kinds are never equal. Owners are cheap to copy and hashable (OwnerHash).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace Common::Utils {

class Owner {
 public:
  enum class Kind : std::uint8_t { None, Text, Object, Host, Script };

  Owner() = default;
  Owner(std::string text) : kind_(Kind::Text), text_(std::move(text)) { hash_ = std::hash<std::string>()(text_); }  // NOLINT
  Owner(const char* text) : Owner(text ? std::string(text) : std::string()) {  // NOLINT
    if (!text) *this = Owner();
  }
  Owner(std::string_view text) : Owner(std::string(text)) {}  // NOLINT
  // An engine object (GameObject, Component, ...) by id; nullptr gives the absent owner.
  template <typename T, typename = std::enable_if_t<std::is_base_of_v<engine::Object, T>>>
  Owner(const T* object) {  // NOLINT: implicit by design
    if (object) Set(Kind::Object, object->id());
  }

  static Owner Text(std::string text) { return Owner(std::move(text)); }
  // Any C++ object, by address (nullptr: absent).
  static Owner Host(const void* object) {
    Owner o;
    if (object) o.Set(Kind::Host, reinterpret_cast<std::uintptr_t>(object));
    return o;
  }
  // A shared C++ object, by address, kept alive by the owner value (nullptr: absent).
  static Owner Shared(std::shared_ptr<const void> object) {
    Owner o = Host(object.get());
    o.keep_ = std::move(object);
    return o;
  }
  // A script table: `identity` is the table's address in the script runtime, `keep` whatever keeps
  // the table alive (nullptr identity: absent).
  static Owner ScriptTable(const void* identity, std::shared_ptr<const void> keep) {
    Owner o;
    if (identity) {
      o.Set(Kind::Script, reinterpret_cast<std::uintptr_t>(identity));
      o.keep_ = std::move(keep);
    }
    return o;
  }

  Kind kind() const { return kind_; }
  bool IsAbsent() const { return kind_ == Kind::None; }
  explicit operator bool() const { return kind_ != Kind::None; }
  // The text of a text owner (empty for other kinds).
  const std::string& text() const { return text_; }
  // The ObjectId of an engine-object owner, the address of a host or script owner; 0 otherwise.
  std::uint64_t value() const { return value_; }
  // For logs: the text, or "<kind>#<value>".
  std::string DebugName() const;
  // The owner's hash, computed once when it is made (owners are looked up many times).
  std::size_t hash() const { return hash_; }

  bool operator==(const Owner& other) const {
    return hash_ == other.hash_ && kind_ == other.kind_ && value_ == other.value_ && (kind_ != Kind::Text || text_ == other.text_);
  }

 private:
  void Set(Kind kind, std::uint64_t value) {
    kind_ = kind;
    value_ = value;
    hash_ = std::hash<std::uint64_t>()(value * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(kind));
  }

  Kind kind_ = Kind::None;
  std::uint64_t value_ = 0;
  std::size_t hash_ = 0;
  std::string text_;
  std::shared_ptr<const void> keep_;
};

struct OwnerHash {
  std::size_t operator()(const Owner& o) const noexcept { return o.hash(); }
};

}  // namespace Common::Utils
