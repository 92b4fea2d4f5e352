// KeyedRecordMap: linear probing, with deletion that shifts the following slots back (no tombstones).
#include "resources/keyed_record_map.h"

#include <stdexcept>
#include <utility>

namespace Common::Utils {

namespace {
// Finds, files and removes records in one flat table whose size is a power of two, so a mask cuts
// a hash down to its home slot. SlotOf is the probe that lookup, insertion and removal share, and
// it needs a table with at least one slot. Insert therefore grows the table before probing, and
// the others stop early while the map is empty.
constexpr std::size_t kFirstSlots = 64;
}  // namespace

// The probe ends because Insert keeps at least a quarter of the slots free.
std::size_t KeyedRecordMap::SlotOf(std::string_view key, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].record && !(slots_[i].hash == hash && slots_[i].key == key)) i = (i + 1) & mask;
  return i;
}

const KeyedRecordMap::RecordPtr* KeyedRecordMap::Lookup(std::string_view key) const {
  if (size_ == 0) return nullptr;
  const Slot& slot = slots_[SlotOf(key, HashOf(key))];
  return slot.record ? &slot.record : nullptr;
}

KeyedRecordMap::RecordPtr KeyedRecordMap::Find(std::string_view key) const {
  const RecordPtr* record = Lookup(key);
  return record ? *record : nullptr;
}

const KeyedRecordMap::RecordPtr& KeyedRecordMap::at(std::string_view key) const {
  if (size_ != 0) {
    const Slot& slot = slots_[SlotOf(key, HashOf(key))];
    if (slot.record) return slot.record;
  }
  throw std::out_of_range("no keyed record for " + std::string(key));
}

void KeyedRecordMap::Insert(RecordPtr record) {
  // With 64 slots, the 49th record gives 196 > 192 and doubles the table.
  if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
  const std::size_t hash = HashOf(record->Path());
  Slot& slot = slots_[SlotOf(record->Path(), hash)];
  if (!slot.record) ++size_;
  slot.hash = hash;
  slot.key = record->Path();
  slot.record = std::move(record);
}

bool KeyedRecordMap::Erase(std::string_view key) {
  if (size_ == 0) return false;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = SlotOf(key, HashOf(key));
  if (!slots_[hole].record) return false;
  // Moves back every later slot of the run whose home lies at or before the hole, so that no
  // lookup meets a free slot before its key.
  for (std::size_t next = (hole + 1) & mask; slots_[next].record; next = (next + 1) & mask) {
    const std::size_t home = slots_[next].hash & mask;
    // With hole 5 and next 7, a slot whose home is 4 moves back, but one whose home is 6 stays,
    // since a probe from 6 never visits 5. The second form covers a run that wraps past the
    // table's end.
    const bool movable = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
    if (movable) {
      slots_[hole] = std::move(slots_[next]);
      hole = next;
    }
  }
  slots_[hole] = Slot();
  --size_;
  return true;
}

void KeyedRecordMap::clear() {
  slots_.clear();
  size_ = 0;
}

void KeyedRecordMap::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_ = std::vector<Slot>(old.empty() ? kFirstSlots : old.size() * 2);
  const std::size_t mask = slots_.size() - 1;
  for (Slot& slot : old) {
    if (!slot.record) continue;
    // The old keys are distinct, so only a free slot is sought, without comparing keys.
    std::size_t i = slot.hash & mask;
    while (slots_[i].record) i = (i + 1) & mask;
    slots_[i] = std::move(slot);
  }
}

}  // namespace Common::Utils
