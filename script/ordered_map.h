// An insertion-ordered map from text keys to values, with a hash index for fast lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Common::Utils {

// Keeps its entries in the order they were added. Lookups scan small maps directly and use an
// open-addressing index (built once the map outgrows kLinearLimit) for larger ones, so they stay O(1)
// whatever the size. Removal keeps the order of the remaining entries and costs O(size).
template <typename V>
class OrderedMap {
 public:
  struct Entry {
    std::string key;
    V value;
  };
  using const_iterator = typename std::vector<Entry>::const_iterator;
  using iterator = typename std::vector<Entry>::iterator;

  // size(), empty(), begin() and end() follow the standard containers, so ranges and algorithms work.
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& At(std::size_t index) const { return entries_[index]; }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  // Values may be changed in place; keys must not be.
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }

  bool Contains(std::string_view key) const { return IndexOf(key) != kNone; }

  // The value under key, or nullptr.
  const V* Find(std::string_view key) const {
    std::size_t i = IndexOf(key);
    return i == kNone ? nullptr : &entries_[i].value;
  }
  V* Find(std::string_view key) {
    std::size_t i = IndexOf(key);
    return i == kNone ? nullptr : &entries_[i].value;
  }

  // Adds the entry at the end unless the key is present; returns whether it was added.
  bool TryAdd(std::string_view key, V value) {
    return TryAddWith(key, [&value]() -> V&& { return std::move(value); });
  }

  // Like TryAdd, with the value made by make() only when the key is new.
  template <typename Make>
  bool TryAddWith(std::string_view key, Make&& make) {
    std::size_t hash = 0;
    if (IndexOf(key, &hash) != kNone) return false;
    Append(key, hash, make());
    return true;
  }

  // Replaces the value under key, or adds the entry at the end; returns whether it was added.
  bool Set(std::string_view key, V value) {
    std::size_t hash = 0;
    std::size_t i = IndexOf(key, &hash);
    if (i != kNone) {
      entries_[i].value = std::move(value);
      return false;
    }
    Append(key, hash, std::move(value));
    return true;
  }

  // Removes the entry under key; returns whether there was one.
  bool Remove(std::string_view key) {
    std::size_t i = IndexOf(key);
    if (i == kNone) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    if (!slots_.empty()) {
      hashes_.erase(hashes_.begin() + static_cast<std::ptrdiff_t>(i));
      Rehash(slots_.size());
    }
    return true;
  }

  void Clear() {
    entries_.clear();
    hashes_.clear();
    slots_.clear();
  }

  // Empties the map and hands over its entries (used to take a tree apart without recursion).
  std::vector<Entry> TakeEntries() {
    std::vector<Entry> taken = std::move(entries_);
    Clear();
    return taken;
  }

  bool operator==(const OrderedMap& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].key != other.entries_[i].key || !(entries_[i].value == other.entries_[i].value)) {
        return false;
      }
    }
    return true;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::size_t kLinearLimit = 8;

  static std::size_t HashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

  // Index of key, or kNone. When hash_out is given and the index is in use, it receives the key's hash.
  std::size_t IndexOf(std::string_view key, std::size_t* hash_out = nullptr) const {
    if (slots_.empty()) {
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key == key) return i;
      }
      return kNone;
    }
    std::size_t hash = HashOf(key);
    if (hash_out) *hash_out = hash;
    std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
      std::uint32_t slot = slots_[s];
      if (slot == 0) return kNone;
      std::size_t i = slot - 1;
      if (hashes_[i] == hash && entries_[i].key == key) return i;
    }
  }

  void Append(std::string_view key, std::size_t hash, V value) {
    entries_.push_back(Entry{std::string(key), std::move(value)});
    if (slots_.empty()) {
      if (entries_.size() > kLinearLimit) BuildIndex();
      return;
    }
    hashes_.push_back(hash);
    if (entries_.size() * 2 > slots_.size()) {
      Rehash(slots_.size() * 2);
    } else {
      Place(entries_.size() - 1);
    }
  }

  void BuildIndex() {
    hashes_.clear();
    hashes_.reserve(entries_.capacity());
    for (const Entry& e : entries_) hashes_.push_back(HashOf(e.key));
    Rehash(64);
  }

  void Rehash(std::size_t size) {
    while (entries_.size() * 2 > size) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) Place(i);
  }

  void Place(std::size_t i) {
    std::size_t mask = slots_.size() - 1;
    std::size_t s = hashes_[i] & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<std::uint32_t>(i + 1);
  }

  std::vector<Entry> entries_;
  std::vector<std::size_t> hashes_;     // per entry, kept only while the index is in use
  std::vector<std::uint32_t> slots_;    // entry index + 1, 0 = free; empty while the map is small
};

}  // namespace Common::Utils
