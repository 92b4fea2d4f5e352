// HostLuaTable: construction, destruction, access to values and child tables, write counts, workers.
#include "script/host_lua_table.h"

#include <vector>

#include "script/lua_table_scanner.h"

namespace Common::Utils {

// Stores a tree of tables, with texts and child tables in separate maps, and keeps a running write
// total for every level. Adding or removing a text changes the table's own count and then climbs
// through weak links to the counts of its ancestors. The counts are shared objects apart from the
// tables, so a child can outlive its parent without a dangling link. A table may also own the
// worker thread that fills it, and destruction waits for that thread before taking the tree apart.
void HostLuaTable::WriteCount::Add(int offset) {
  std::shared_ptr<WriteCount> hold;
  WriteCount* count = this;
  for (;;) {
    // Relaxed order suffices for the sum itself, but it makes no other data visible to a thread
    // that reads the total.
    count->total.fetch_add(offset, std::memory_order_relaxed);
    if (!count->updater) return;
    // A parent link is recognized by type and followed in this loop, so depth costs no stack. A
    // different callable gets the offset and ends the climb.
    const ParentLink* link = count->updater.target<ParentLink>();
    if (!link) {
      count->updater(offset);
      return;
    }
    std::shared_ptr<WriteCount> next = link->parent.lock();
    if (!next) return;
    // The next count is locked before the previous one is released, because the link just read
    // lives inside the previous count.
    hold = std::move(next);
    count = hold.get();
  }
}

// Lets a link be stored as an ordinary updater; Add normally follows the link itself instead of
// calling this.
void HostLuaTable::ParentLink::operator()(int offset) const {
  if (std::shared_ptr<WriteCount> count = parent.lock()) count->Add(offset);
}

// The other constructors delegate here, so a count exists before any parsing writes a field.
HostLuaTable::HostLuaTable() : m_writeCount(std::make_shared<WriteCount>()) {}

HostLuaTable::HostLuaTable(std::string_view cleaned_text, ParseCountCallback on_count) : HostLuaTable() {
  luatable::Scanner::Parse(*this, cleaned_text, on_count);
}

HostLuaTable::HostLuaTable(float total_parse, UpdateResult receiver) : HostLuaTable() {
  SetTotalParse(total_parse);
  m_pParseUpdate = std::move(receiver);
}

HostLuaTable::~HostLuaTable() {
  // Must come first: the worker may still be writing to the maps taken apart below.
  JoinWorker();
  // Take the subtree apart level by level, so that a deep tree is not destroyed by deep recursion.
  std::vector<Ptr> pending;
  auto take_children = [&pending](TableMap& tables) {
    for (auto& entry : tables.TakeEntries()) {
      if (entry.value) pending.push_back(std::move(entry.value));
    }
  };
  take_children(m_dictTable);
  while (!pending.empty()) {
    Ptr table = std::move(pending.back());
    pending.pop_back();
    // A count of 1 means that only this loop holds the table, so its children can be moved out. A
    // table still shared elsewhere keeps its children.
    if (table.use_count() == 1) take_children(table->m_dictTable);
  }
}

HostLuaTable::Ptr HostLuaTable::Item(std::string_view key) const {
  const Ptr* table = m_dictTable.Find(key);
  return table ? *table : nullptr;
}

// A null table removes the key. Otherwise the child is linked to this table's count before it is
// moved into the map.
void HostLuaTable::SetItem(std::string_view key, Ptr table) {
  if (!table) {
    m_dictTable.Remove(key);
    return;
  }
  table->SetUpdater(LinkToThis());
  m_dictTable.Set(key, std::move(table));
}

std::optional<std::string> HostLuaTable::GetField(std::string_view key) const {
  const std::optional<std::string>* value = m_dictValue.Find(key);
  return value ? *value : std::nullopt;
}

// Overwriting a present text leaves the count alone, removing a key subtracts 1 and a new key adds
// 1. An absent key given no value is still stored, so GetField returns nullopt for it just as for
// a missing key.
bool HostLuaTable::SetField(std::string_view key, std::optional<std::string> value) {
  if (std::optional<std::string>* old = m_dictValue.Find(key)) {
    if (value) {
      *old = std::move(value);
    } else {
      m_dictValue.Remove(key);
      UpdateWriteCount(-1);
    }
    return true;
  }
  m_dictValue.TryAdd(key, std::move(value));
  UpdateWriteCount(1);
  return true;
}

void HostLuaTable::UpdateWriteCount(int offset) { m_writeCount->Add(offset); }

HostLuaTable::WriteCountUpdater HostLuaTable::LinkToThis() const { return ParentLink{m_writeCount}; }

void HostLuaTable::SetThread(std::thread thread) {
  // Assigning to a std::thread that is still joinable terminates the program, so an earlier worker
  // is waited for first.
  JoinWorker();
  m_pThread = std::move(thread);
}

void HostLuaTable::JoinWorker() {
  if (!m_pThread.joinable()) return;
  // The worker may drop the last reference to its own table: then it cannot wait for itself.
  if (m_pThread.get_id() == std::this_thread::get_id()) {
    m_pThread.detach();
  } else {
    m_pThread.join();
  }
}

}  // namespace Common::Utils
