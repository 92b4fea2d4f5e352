// The single-pass Lua-table scanner, with an explicit stack of open tables instead of recursion.
#include "script/lua_table/lua_table_scanner.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "script/lua_table/lua_table_syntax_index.h"

namespace Common::Utils::luatable {

namespace {

constexpr std::size_t kReportEvery = 64 * 1024;

// The key text: leading '[' and '"' and trailing ']' and '"' stripped.
std::string_view TrimKey(std::string_view key) {
  std::size_t begin = 0;
  while (begin < key.size() && (key[begin] == '[' || key[begin] == '"')) ++begin;
  key.remove_prefix(begin);
  std::size_t end = key.size();
  while (end > 0 && (key[end - 1] == ']' || key[end - 1] == '"')) --end;
  return key.substr(0, end);
}

}  // namespace

// One table being read: the root, or a child whose "{" has been seen and whose "}" has not. Its
// entries are collected here and stored when it closes, so that each map is made once, at its size.
struct Scanner::Frame {
  HostLuaTable* table = nullptr;
  HostLuaTable::Ptr owned;    // children: the table, stored in the parent when it closes
  std::string key_in_parent;  // children: the key it is stored under
  std::size_t begin = 0;      // first character inside the braces
  std::size_t segment = 0;    // start of the current segment
  std::string_view key;       // the current key, valid when has_key
  bool has_key = false;
  Quotes quotes;                 // of the current segment
  std::int64_t open_braces = 0;  // "{" read as text (in a quoted value) and not yet balanced
  std::int64_t keyless = 0;      // children numbered so far
  // Entries in the order read, duplicates included (the first one wins when they are stored).
  std::vector<std::pair<std::string_view, std::string_view>> values;
  std::vector<std::pair<std::string, HostLuaTable::Ptr>> children;

  void StartSegment(std::size_t at) {
    segment = at;
    quotes.Clear();
  }
};

// First of duplicates winning; the frame's lists are left empty for reuse.
void Scanner::Store(Frame& frame, std::int64_t parsed) {
  HostLuaTable& table = *frame.table;
  std::int64_t written = 0;
  table.m_dictValue.Reserve(frame.values.size());
  for (const auto& [key, value] : frame.values) {
    written +=
        table.m_dictValue.TryEmplace(key, [v = value](std::optional<std::string>& slot) { slot.emplace(v); });
  }
  frame.values.clear();
  if (!frame.children.empty()) {
    table.m_dictTable.Reserve(frame.children.size());
    std::weak_ptr<HostLuaTable> link = table.LinkTarget();
    for (auto& entry : frame.children) {
      HostLuaTable::Ptr& child = entry.second;
      HostLuaTable* stored = child.get();
      if (table.m_dictTable.TryEmplace(entry.first,
                                       [&child](HostLuaTable::Ptr& slot) { slot = std::move(child); })) {
        stored->LinkTo(link);
        written += stored->m_fTotalWrite.load(std::memory_order_relaxed);
      }
    }
    frame.children.clear();
  }
  table.m_fTotalParse.store(parsed, std::memory_order_relaxed);
  table.m_fCurrentPares.store(parsed, std::memory_order_relaxed);
  table.m_fTotalWrite.fetch_add(written, std::memory_order_relaxed);
}

bool Scanner::Parse(HostLuaTable& root, std::string_view text, const HostLuaTable::ParseCountCallback& on_count,
                    std::size_t text_offset) {
  const char* s = text.data();
  const std::size_t n = text.size();
  root.m_fTotalParse.store(static_cast<std::int64_t>(n), std::memory_order_relaxed);

  auto report = [&](std::size_t consumed) {
    auto count = static_cast<std::int64_t>(consumed);
    root.m_fCurrentPares.store(count, std::memory_order_relaxed);
    if (root.m_extras && root.m_extras->m_pParseUpdate &&
        root.m_extras->m_pParseUpdate(static_cast<float>(count))) {
      root.m_extras->m_pParseUpdate = nullptr;
    }
    if (on_count) on_count(count);
  };

  // Open tables, innermost last. Frames above depth are kept for reuse, lists and strings and all.
  std::vector<Frame> frames(8);
  std::size_t depth = 0;
  frames[0].table = &root;

  // Closes the innermost child, whose inside ends at end, and hands it to its parent.
  auto close = [&frames, &depth](std::size_t end) {
    Frame& child = frames[depth--];
    Store(child, static_cast<std::int64_t>(end - child.begin));
    frames[depth].children.emplace_back(std::move(child.key_in_parent), std::move(child.owned));
  };

  // Opens a child whose "{" is at i.
  auto open = [&frames, &depth](std::size_t i) {
    if (depth + 1 == frames.size()) frames.emplace_back();  // before taking references into frames
    Frame& parent = frames[depth];
    Frame& child = frames[++depth];
    if (parent.has_key && !parent.key.empty()) {
      child.key_in_parent.assign(parent.key);
    } else {
      child.key_in_parent = std::to_string(++parent.keyless);
    }
    child.owned = std::make_shared<HostLuaTable>();
    child.table = child.owned.get();
    child.begin = i + 1;
    child.has_key = false;
    child.open_braces = 0;
    child.keyless = 0;
    child.StartSegment(i + 1);
  };

  SyntaxIndex index(s, n);
  std::size_t next_report = kReportEvery;
  std::size_t i = 0;
  for (;;) {
    Frame* f = &frames[depth];
    i = index.Next(i, f->quotes);
    if (i >= n) break;
    if (i >= next_report) {
      report(i);
      next_report = i + kReportEvery;
    }
    switch (s[i]) {  // one of = , { } (SyntaxIndex finds nothing else)
      case '=':
        f->key = TrimKey(text.substr(f->segment, i - f->segment));
        f->has_key = true;
        f->StartSegment(i + 1);
        break;
      case ',':
        if (f->quotes.odd) break;  // the comma is inside a string
        f->values.emplace_back(f->has_key ? f->key : std::string_view(),
                               !f->quotes.any
                                   ? text.substr(f->segment, i - f->segment)
                                   : text.substr(f->quotes.first + 1, f->quotes.last - f->quotes.first - 1));
        f->has_key = false;
        f->StartSegment(i + 1);
        break;
      case '{':
        if (i > f->segment && s[f->segment] == '"') {  // a brace inside a double-quoted value
          ++f->open_braces;
          break;
        }
        if (depth == HostLuaTable::MaxNesting) {
          // The tables read so far go with the frames; the root was not filled yet.
          report(i);
          engine::LogError("HostLuaTable parse failed! err = nesting deeper than {0} levels at character {1} "
                           "of the cleaned text",
                           HostLuaTable::MaxNesting, text_offset + i);
          return false;
        }
        open(i);
        break;
      case '}':
        if (depth == 0) break;  // the root has no closing brace: plain text
        if (f->open_braces > 0) {
          --f->open_braces;
          break;
        }
        close(i);
        if (i + 1 < n && s[i + 1] == ',') ++i;  // the comma after a child belongs to it
        frames[depth].has_key = false;
        frames[depth].StartSegment(i + 1);
        break;
      default:
        break;
    }
    ++i;
  }
  // A child without its closing brace reaches to the end of the text.
  while (depth > 0) close(n);
  Store(frames[0], static_cast<std::int64_t>(n));
  report(n);
  return true;
}

}  // namespace Common::Utils::luatable
