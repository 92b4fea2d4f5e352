// HostLuaTable: construction, destruction, access to values and child tables, write counts, workers.
#include "script/lua_table/host_lua_table.h"

#include <vector>

#include "script/lua_table/lua_table_scanner.h"

namespace Common::Utils {

// Builds, links and tears down a tree of tables while keeping a running write total in each.
// Storing a child gives it a weak link to its parent, and adding or removing a plain value climbs
// those links until a callback takes over or no parent is left. Setting a callback drops the
// parent link and the reverse. Rarely used members sit in a block made on first use, including the
// worker that destruction has to deal with.
HostLuaTable::HostLuaTable() = default;

HostLuaTable::HostLuaTable(std::string_view cleaned_text, ParseCountCallback on_count) {
  luatable::Scanner::Parse(*this, cleaned_text, on_count);
}

HostLuaTable::HostLuaTable(float total_parse, UpdateResult receiver) {
  SetTotalParse(total_parse);
  Extra().m_pParseUpdate = std::move(receiver);
}

namespace {

// Destruction of a tree recurses only this deep; deeper subtrees are handed to the outermost
// destructor of the thread, which destroys them one after another.
constexpr int kDeepestDestruction = 128;
thread_local int t_destruction_depth = 0;
thread_local std::vector<HostLuaTable::Ptr>* t_deferred = nullptr;

}  // namespace

HostLuaTable::~HostLuaTable() {
  if (m_extras) {
    m_extras->m_linkStandIn.reset();
    JoinWorker();
  }
  if (m_dictTable.empty()) return;
  if (t_destruction_depth >= kDeepestDestruction) {
    // A depth above zero means an outermost destructor has set t_deferred. In a chain of solely
    // owned tables 0 to 299, table 128 enters at depth 128 and defers 129; that one restarts at
    // depth 1, and table 256 defers 257.
    for (auto& entry : m_dictTable) {
      if (entry.value) t_deferred->push_back(std::move(entry.value));
    }
    return;
  }
  bool outermost = t_destruction_depth == 0;
  std::vector<Ptr> deferred;
  if (outermost) t_deferred = &deferred;
  ++t_destruction_depth;
  m_dictTable.Clear();
  while (!deferred.empty()) {
    // Moved out and popped before the reset, because the destructor it triggers may push onto this
    // same vector.
    Ptr table = std::move(deferred.back());
    deferred.pop_back();
    table.reset();
  }
  --t_destruction_depth;
  if (outermost) t_deferred = nullptr;
}

HostLuaTable::Ptr HostLuaTable::Item(std::string_view key) const {
  const Ptr* table = m_dictTable.Find(key);
  return table ? *table : nullptr;
}

void HostLuaTable::SetItem(std::string_view key, Ptr table) {
  if (!table) {
    m_dictTable.Remove(key);
    return;
  }
  // A child has one parent link, so storing it in another table redirects its later counts there.
  table->LinkTo(LinkTarget());
  m_dictTable.Set(key, std::move(table));
}

std::optional<std::string> HostLuaTable::GetField(std::string_view key) const {
  const std::optional<std::string>* value = m_dictValue.Find(key);
  return value ? *value : std::nullopt;
}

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
  // Only adding or removing a key counts: setting a new key, overwriting it and then clearing it
  // gives +1, 0, -1.
  UpdateWriteCount(1);
  return true;
}

void HostLuaTable::UpdateWriteCount(int offset) {
  // Up the chain of parent links in a loop: a deep tree must not cost deep recursion.
  HostLuaTable* table = this;
  // Keeps the current ancestor alive while its total and links are used; the next parent is locked
  // before this one is released.
  Ptr hold;
  for (;;) {
    table->m_fTotalWrite.fetch_add(offset, std::memory_order_relaxed);
    if (table->m_extras && table->m_extras->m_updater) {
      table->m_extras->m_updater(offset);
      return;
    }
    Ptr parent = table->m_parent.lock();
    if (!parent) return;
    hold = std::move(parent);
    table = hold.get();
  }
}

HostLuaTable::WriteCountUpdater HostLuaTable::Updater() const {
  if (m_extras && m_extras->m_updater) return m_extras->m_updater;
  if (m_parent.expired()) return nullptr;
  return [parent = m_parent](int offset) {
    if (Ptr table = parent.lock()) table->UpdateWriteCount(offset);
  };
}

void HostLuaTable::SetUpdater(WriteCountUpdater updater) {
  Extra().m_updater = std::move(updater);
  m_parent.reset();
}

std::weak_ptr<HostLuaTable> HostLuaTable::LinkTarget() {
  std::weak_ptr<HostLuaTable> self = weak_from_this();
  if (!self.expired()) return self;
  Ptr& stand_in = Extra().m_linkStandIn;
  if (!stand_in) stand_in = Ptr(std::make_shared<char>(), this);  // aliases this, owns a byte
  return stand_in;
}

void HostLuaTable::LinkTo(std::weak_ptr<HostLuaTable> parent) {
  if (m_extras) m_extras->m_updater = nullptr;
  m_parent = std::move(parent);
}

const std::thread& HostLuaTable::Thread() const {
  static const std::thread none;
  return m_extras ? m_extras->m_pThread : none;
}

void HostLuaTable::SetThread(std::thread thread) {
  // Assigning over a joinable std::thread terminates the process, so the old worker is joined or
  // detached first.
  JoinWorker();
  Extra().m_pThread = std::move(thread);
}

void HostLuaTable::JoinWorker() {
  if (!m_extras || !m_extras->m_pThread.joinable()) return;
  std::thread& worker = m_extras->m_pThread;
  // The worker may drop the last reference to its own table: then it cannot wait for itself.
  if (worker.get_id() == std::this_thread::get_id()) {
    worker.detach();
  } else {
    worker.join();
  }
}

HostLuaTable::Extras& HostLuaTable::Extra() {
  if (!m_extras) m_extras = std::make_unique<Extras>();
  return *m_extras;
}

}  // namespace Common::Utils
