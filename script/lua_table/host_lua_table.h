// HostLuaTable: a tree of text values read from and written as Lua-table text, without the Lua runtime.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "storage/ordered_map.h"
#include "script/lua_table/parse_result.h"
#include "script/lua_table/write_result.h"

namespace Common::Utils {

namespace luatable {
class Scanner;
class Writer;
}  // namespace luatable

// One table of the tree: plain values by key and child tables by key, two separate key spaces, each
// kept in insertion order. Every plain value is kept as text; an absent value (std::nullopt) is allowed.
//
// Text format, after the clean-up of StrReg (comments and all white space removed, also inside
// strings) and, for the "Ex" readers, the cut to what lies strictly between the first "{" and the last
// "}": entries are read left to right; only ",", "=" and "{" are syntax.
//  - key: the text before a "=", with leading '[' and '"' and trailing ']' and '"' stripped;
//  - plain value: the text up to the first "," at which the number of quote characters (' and ") since
//    the key (or the segment start) is even; its text is what lies between the first and the last
//    quote, or all of it when unquoted.
//    An entry is stored only when a comma ends it; without a key it goes under the empty key;
//  - child table: a "{" not in a value that begins with '"' (such a "{" is text, but still counts
//    when braces are matched); it reaches to the matching "}" (braces counted, quotes not considered;
//    to the end of the text when unmatched), and a "," right after
//    the "}" belongs to it. A child without a key, or whose key is empty, gets "1", "2", ... from a
//    counter of its table that only such children advance;
//  - the first of duplicate keys wins.
// Nesting is limited to MaxNesting tables below the root, both ways: a text that opens more is
// refused (one error line, an empty table whose CurrentPares stays below TotalParse, an asynchronous
// result that finishes failed), and a deeper tree is not written (the write fails before the file is
// opened). Parsing, writing and destruction use no recursion.
//
// Tables are handed around as std::shared_ptr. A table must not contain itself (no cycles).
//
// Threads: the asynchronous readers and writers run on a worker std::thread each (kept in Thread()).
// While an asynchronous parse runs, the owner must not touch its table until the ParseResult says
// IsDone(); while an asynchronous write runs, the owner may read the table but must not change it.
// Starting an asynchronous operation on a table whose previous one still runs waits for that one.
class HostLuaTable : public std::enable_shared_from_this<HostLuaTable> {
 public:
  using Ptr = std::shared_ptr<HostLuaTable>;
  using ValueMap = OrderedMap<std::optional<std::string>, 4>;  // values come several to a table
  using TableMap = OrderedMap<Ptr>;
  // Receives the current count of a parse; returns true when it needs no further calls.
  using UpdateResult = std::function<bool(float value)>;
  // Adds offset to the write total of a parent table.
  using WriteCountUpdater = std::function<void(int offset)>;
  // Receives the number of characters consumed so far by a parse.
  using ParseCountCallback = std::function<void(std::int64_t consumed)>;

  // The clean-up pattern, as the text format defines it (luatable::CleanText implements it).
  static constexpr std::string_view StrReg = R"(--.*\[\[[\S\s]+\]\]|--.*\n|[\n\r\t\s])";
  // How many tables deep a text or a tree may nest below its root. Text from a server is read with
  // it, so that a run of "{" costs neither unbounded memory nor a write that grows with depth squared.
  static constexpr int MaxNesting = 512;

  // An empty table.
  HostLuaTable();
  // A table parsed from an already cleaned text. on_count, when given, receives the number of
  // characters consumed, at least every 64 KiB and at the end.
  explicit HostLuaTable(std::string_view cleaned_text, ParseCountCallback on_count = {});
  // An empty table that a later parse fills, reporting its count to receiver.
  HostLuaTable(float total_parse, UpdateResult receiver);
  ~HostLuaTable();
  HostLuaTable(const HostLuaTable&) = delete;
  HostLuaTable& operator=(const HostLuaTable&) = delete;

  // Readers. The plain readers take the cleaned text as the inside of a table; the "Ex" readers take
  // what lies between its outer braces, and give an empty table (with a warning line) when there is
  // none. File readers return nullptr for a path that does not exist (logging nothing) or cannot be
  // read (logging an error); files are read as UTF-8, a byte-order mark skipped. ParseFromFileEx logs
  // "{0} ReadAllText-->[{1}][{2}]" with the path, the text's length in bytes and the text.
  // The asynchronous readers clean the text on the caller's thread and parse it on a worker.
  static Ptr ParseFromString(std::string_view text);
  static Ptr ParseFromStringEx(std::string_view text);
  static std::shared_ptr<ParseResult> ParseFromStringAsync(std::string_view text);
  static std::shared_ptr<ParseResult> ParseFromStringExAsync(std::string_view text);
  static Ptr ParseFromFile(const std::string& path);
  static Ptr ParseFromFileEx(const std::string& path);
  static std::shared_ptr<ParseResult> ParseFormFileAsync(const std::string& path);
  static std::shared_ptr<ParseResult> ParseFormFileExAsync(const std::string& path);

  // Writers: the file is written as UTF-8 with a byte-order mark, replacing earlier content.
  // WriteToFile writes the root's values as bare entry lines and its children as top-level
  // `name = { ... }` blocks (integer keys as "Unknow_" and the number); WriteToFileEx writes
  // `tab_name = { ... }` around the whole tree. A file that cannot be opened, written or closed gives
  // one error line and false. The asynchronous forms need a table owned by a shared_ptr (otherwise
  // they log an error and return a result that is done and failed); their result is always finished.
  bool WriteToFile(const std::string& path);
  bool WriteToFileEx(const std::string& path, std::string_view tab_name);
  std::shared_ptr<WriteResult> WriteToFileAsync(const std::string& path);
  std::shared_ptr<WriteResult> WriteToFileExAsync(const std::string& path, std::string_view tab_name);

  // Indexer get: the child table under key, or nullptr.
  Ptr Item(std::string_view key) const;
  // Indexer set: stores the child under key (adding or replacing) and links its Updater to this
  // table's UpdateWriteCount; the child's existing write total is not added here. nullptr removes
  // the child under key.
  void SetItem(std::string_view key, Ptr table);
  // The plain value under key; nullopt when there is none or it is absent.
  std::optional<std::string> GetField(std::string_view key) const;
  // Always true. Existing key: a present value replaces the old one, an absent one removes the key
  // (write total - 1). New key: the value, even an absent one, is added (write total + 1). Count
  // changes are passed up through Updater.
  bool SetField(std::string_view key, std::optional<std::string> value);
  // Adds offset to the write total and passes it on through Updater.
  void UpdateWriteCount(int offset);

  ValueMap& Value() { return m_dictValue; }
  const ValueMap& Value() const { return m_dictValue; }
  void SetValue(ValueMap values) { m_dictValue = std::move(values); }
  TableMap& Table() { return m_dictTable; }
  const TableMap& Table() const { return m_dictTable; }
  void SetTable(TableMap tables) { m_dictTable = std::move(tables); }

  // Counters. They are atomic, so they may be read while a worker updates them.
  float TotalParse() const { return static_cast<float>(m_fTotalParse.load(std::memory_order_relaxed)); }
  void SetTotalParse(float value) { m_fTotalParse.store(ToCount(value), std::memory_order_relaxed); }
  float CurrentPares() const { return static_cast<float>(m_fCurrentPares.load(std::memory_order_relaxed)); }
  void SetCurrentPares(float value) { m_fCurrentPares.store(ToCount(value), std::memory_order_relaxed); }
  float TotalWrite() const { return static_cast<float>(m_fTotalWrite.load(std::memory_order_relaxed)); }
  void SetTotalWrite(float value) { m_fTotalWrite.store(ToCount(value), std::memory_order_relaxed); }
  float CurrentWrite() const { return static_cast<float>(m_fCurrentWrite.load(std::memory_order_relaxed)); }
  void SetCurrentWrite(float value) { m_fCurrentWrite.store(ToCount(value), std::memory_order_relaxed); }

  // The link to the parent's count: the one set through SetUpdater, or the parent link that the
  // indexer and the readers give a child (which reaches the parent only while it lives).
  WriteCountUpdater Updater() const;
  void SetUpdater(WriteCountUpdater updater);

  // The worker of the latest asynchronous operation (not joinable when there is none). Setting a new
  // thread first waits for a previous one that is still joinable.
  const std::thread& Thread() const;
  void SetThread(std::thread thread);

 private:
  friend class luatable::Scanner;
  friend class luatable::Writer;

  // A count from a float setter: truncated, NaN as 0, far out-of-range values clamped.
  static std::int64_t ToCount(float value) {
    constexpr float kLimit = 4.0e18f;
    if (!(value == value)) return 0;
    return static_cast<std::int64_t>(value < -kLimit ? -kLimit : value > kLimit ? kLimit : value);
  }
  // What a child's parent link points at: this table while it lives. Tables owned by a shared_ptr
  // share their own control block; others make a stand-in that dies with them.
  std::weak_ptr<HostLuaTable> LinkTarget();
  // Makes this table a child of parent for write counts.
  void LinkTo(std::weak_ptr<HostLuaTable> parent);
  std::shared_ptr<WriteResult> WriteAsync(const std::string& path, std::optional<std::string> tab_name);
  void JoinWorker();

  ValueMap m_dictValue;
  TableMap m_dictTable;
  std::atomic<std::int64_t> m_fTotalParse{0};
  std::atomic<std::int64_t> m_fCurrentPares{0};
  std::atomic<std::int64_t> m_fCurrentWrite{0};
  std::atomic<std::int64_t> m_fTotalWrite{0};
  std::weak_ptr<HostLuaTable> m_parent;  // set by the indexer and the readers

  // The parts few tables use, made on first use so that the common table stays small.
  struct Extras {
    WriteCountUpdater m_updater;  // set through SetUpdater
    UpdateResult m_pParseUpdate;
    std::thread m_pThread;
    Ptr m_linkStandIn;  // LinkTarget of a table not owned by a shared_ptr
  };
  Extras& Extra();
  std::unique_ptr<Extras> m_extras;
};

}  // namespace Common::Utils
