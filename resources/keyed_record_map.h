// KeyedRecordMap: the resource manager's keyed records by key, looked up by every record-family
// request.
//
// An open-addressing table (linear probing) of small slots, each the hash of a key, a view of the key
// and the record filed under it; the key is the record's own path (fixed for its life). A lookup
// reads one slot, then the key's text and the record at the same time (both addresses are in the
// slot). A node-based map reads the node before the bucket's first, then the node, then the node's
// copy of the key, one after the other, and with thousands of keys each of those is a cache miss.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "resources/keyed_asset_info.h"

namespace Common::Utils {

class KeyedRecordMap {
 public:
  using RecordPtr = std::shared_ptr<KeyedAssetInfo>;

  // The key's record, or nullptr.
  RecordPtr Find(std::string_view key) const;
  // The same without a copy: the map's own pointer, valid until the map changes (nullptr: none).
  const RecordPtr* Lookup(std::string_view key) const;
  // Files `record` (not nullptr) under its path, replacing the record filed there before.
  void Insert(RecordPtr record);
  // Forgets the key; false when it was not there.
  bool Erase(std::string_view key);

  // As std::unordered_map's.
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t count(std::string_view key) const { return Find(key) ? 1 : 0; }
  // The key's record; std::out_of_range when there is none.
  const RecordPtr& at(std::string_view key) const;
  void clear();

 private:
  struct Slot {
    std::size_t hash = 0;
    std::string_view key;  // record->Path()
    RecordPtr record;      // nullptr: the slot is free
  };

  static std::size_t HashOf(std::string_view key) { return std::hash<std::string_view>()(key); }
  // The slot holding `key`, or the free slot where it would go.
  std::size_t SlotOf(std::string_view key, std::size_t hash) const;
  // Doubles the table (or makes the first one) and files every record again.
  void Grow();

  std::vector<Slot> slots_;  // a power of two in size, at most three quarters full
  std::size_t size_ = 0;
};

}  // namespace Common::Utils
