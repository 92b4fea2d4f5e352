// An insertion-ordered map from text keys to values, with a hash index for fast lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Common::Utils {

// Keeps its entries in the order they were added. Lookups scan small maps directly and use an
// open-addressing index (built once the map outgrows kLinearLimit) for larger ones, so they stay O(1)
// whatever the size. Removal keeps the order of the remaining entries and costs O(size).
// first_capacity is what the first entry reserves (1: the standard growth).
template <typename V, std::size_t first_capacity = 1>
class OrderedMap {
 public:
  struct Entry {
    Entry() = default;
    explicit Entry(std::string_view k) : key(k) {}
    std::string key;
    V value;
  };

  OrderedMap() = default;
  OrderedMap(const OrderedMap& other)
      : entries_(other.entries_), index_(other.index_ ? std::make_unique<Index>(*other.index_) : nullptr) {}
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) *this = OrderedMap(other);
    return *this;
  }
  OrderedMap& operator=(OrderedMap&&) noexcept = default;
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
    return TryEmplace(key, [&value](V& slot) { slot = std::move(value); });
  }

  // Like TryAdd, with the new entry's value default-made and then filled by init(value) in place, so
  // that nothing is made or moved when the key is present.
  template <typename Init>
  bool TryEmplace(std::string_view key, Init&& init) {
    std::size_t hash = 0;
    if (IndexOf(key, &hash) != kNone) return false;
    init(Append(key, hash));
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
    Append(key, hash) = std::move(value);
    return true;
  }

  // Removes the entry under key; returns whether there was one.
  bool Remove(std::string_view key) {
    std::size_t i = IndexOf(key);
    if (i == kNone) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    if (index_) {
      index_->hashes.erase(index_->hashes.begin() + static_cast<std::ptrdiff_t>(i));
      Rehash(index_->slots.size());
    }
    return true;
  }

  void Reserve(std::size_t capacity) { entries_.reserve(capacity); }

  void Clear() {
    entries_.clear();
    index_.reset();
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

  // Key equality with the cheap tests first: most keys of a small table differ in length or first byte.
  static bool SameKey(const std::string& a, std::string_view b) {
    return a.size() == b.size() && (b.empty() || (a[0] == b[0] && std::string_view(a) == b));
  }

  // Index of key, or kNone. When hash_out is given and the index is in use, it receives the key's hash.
  std::size_t IndexOf(std::string_view key, std::size_t* hash_out = nullptr) const {
    if (!index_) {
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (SameKey(entries_[i].key, key)) return i;
      }
      return kNone;
    }
    std::size_t hash = HashOf(key);
    if (hash_out) *hash_out = hash;
    const std::vector<std::uint32_t>& slots = index_->slots;
    std::size_t mask = slots.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
      std::uint32_t slot = slots[s];
      if (slot == 0) return kNone;
      std::size_t i = slot - 1;
      if (index_->hashes[i] == hash && entries_[i].key == key) return i;
    }
  }

  // Adds an entry with a default value at the end and returns that value.
  V& Append(std::string_view key, std::size_t hash) {
    if (entries_.capacity() == 0) entries_.reserve(first_capacity);
    Entry& entry = entries_.emplace_back(key);
    if (!index_) {
      if (entries_.size() > kLinearLimit) BuildIndex();
      return entry.value;
    }
    index_->hashes.push_back(hash);
    if (entries_.size() * 2 > index_->slots.size()) {
      Rehash(index_->slots.size() * 2);
    } else {
      Place(entries_.size() - 1);
    }
    return entry.value;
  }

  void BuildIndex() {
    index_ = std::make_unique<Index>();
    index_->hashes.reserve(entries_.capacity());
    for (const Entry& e : entries_) index_->hashes.push_back(HashOf(e.key));
    Rehash(64);
  }

  void Rehash(std::size_t size) {
    while (entries_.size() * 2 > size) size *= 2;
    index_->slots.assign(size, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) Place(i);
  }

  void Place(std::size_t i) {
    std::vector<std::uint32_t>& slots = index_->slots;
    std::size_t mask = slots.size() - 1;
    std::size_t s = index_->hashes[i] & mask;
    while (slots[s] != 0) s = (s + 1) & mask;
    slots[s] = static_cast<std::uint32_t>(i + 1);
  }

  // Built once the map outgrows kLinearLimit: a hash per entry and open-addressing slots.
  struct Index {
    std::vector<std::size_t> hashes;
    std::vector<std::uint32_t> slots;  // entry index + 1, 0 = free
  };

  std::vector<Entry> entries_;
  std::unique_ptr<Index> index_;
};

}  // namespace Common::Utils
