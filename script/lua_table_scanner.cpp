// The single-pass Lua-table scanner, with an explicit stack of open tables instead of recursion.
#include "script/lua_table_scanner.h"

#include <array>
#include <string>
#include <vector>

namespace Common::Utils::luatable {

namespace {

constexpr std::size_t kReportEvery = 64 * 1024;

enum Syntax : unsigned char { kPlain, kQuote, kEquals, kComma, kOpen, kClose };

constexpr std::array<unsigned char, 256> MakeSyntax() {
  std::array<unsigned char, 256> table{};
  table['"'] = kQuote;
  table['\''] = kQuote;
  table['='] = kEquals;
  table[','] = kComma;
  table['{'] = kOpen;
  table['}'] = kClose;
  return table;
}
constexpr std::array<unsigned char, 256> kSyntax = MakeSyntax();

// One table being read: the root, or a child whose "{" has been seen and whose "}" has not.
struct Frame {
  HostLuaTable* table = nullptr;
  HostLuaTable::Ptr owned;        // children: the table, stored in the parent when it closes
  std::string key_in_parent;      // children: the key it is stored under
  std::size_t begin = 0;          // first character inside the braces
  std::size_t segment = 0;        // start of the current segment
  std::string_view key;           // the current key, valid when has_key
  bool has_key = false;
  std::size_t quotes = 0;         // quote characters in the current segment
  std::size_t first_quote = 0;
  std::size_t last_quote = 0;
  std::int64_t open_braces = 0;   // "{" read as text (in a quoted value) and not yet balanced
  std::int64_t keyless = 0;       // children numbered so far
  std::int64_t write_total = 0;   // values stored in this table and in its closed children

  void StartSegment(std::size_t at) {
    segment = at;
    quotes = 0;
  }
};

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

void Scanner::Parse(HostLuaTable& root, std::string_view text,
                    const HostLuaTable::ParseCountCallback& on_count) {
  const char* s = text.data();
  const std::size_t n = text.size();
  root.m_fTotalParse.store(static_cast<std::int64_t>(n), std::memory_order_relaxed);

  auto report = [&](std::size_t consumed) {
    auto count = static_cast<std::int64_t>(consumed);
    root.m_fCurrentPares.store(count, std::memory_order_relaxed);
    if (root.m_pParseUpdate && root.m_pParseUpdate(static_cast<float>(count))) root.m_pParseUpdate = nullptr;
    if (on_count) on_count(count);
  };

  // Closes the innermost child, whose inside ends at end, and stores it in its parent.
  auto close = [](std::vector<Frame>& stack, std::size_t end) {
    Frame child = std::move(stack.back());
    stack.pop_back();
    HostLuaTable& table = *child.owned;
    auto length = static_cast<std::int64_t>(end - child.begin);
    table.m_fTotalParse.store(length, std::memory_order_relaxed);
    table.m_fCurrentPares.store(length, std::memory_order_relaxed);
    table.m_fTotalWrite.store(child.write_total, std::memory_order_relaxed);
    Frame& parent = stack.back();
    if (parent.table->m_dictTable.TryAddWith(child.key_in_parent, [&] { return std::move(child.owned); })) {
      table.LinkTo(parent.table->LinkTarget());
      parent.write_total += child.write_total;
    }
  };

  std::vector<Frame> stack;
  stack.reserve(16);
  stack.emplace_back();
  stack.back().table = &root;

  std::size_t next_report = kReportEvery;
  std::size_t i = 0;
  for (;;) {
    while (i < n && kSyntax[static_cast<unsigned char>(s[i])] == kPlain) ++i;
    if (i >= n) break;
    if (i >= next_report) {
      report(i);
      next_report = i + kReportEvery;
    }
    Frame* f = &stack.back();
    switch (kSyntax[static_cast<unsigned char>(s[i])]) {
      case kQuote:
        if (f->quotes++ == 0) f->first_quote = i;
        f->last_quote = i;
        break;
      case kEquals:
        f->key = TrimKey(text.substr(f->segment, i - f->segment));
        f->has_key = true;
        f->StartSegment(i + 1);
        break;
      case kComma: {
        if (f->quotes % 2 != 0) break;  // the comma is inside a string
        std::string_view value = f->quotes == 0
                                     ? text.substr(f->segment, i - f->segment)
                                     : text.substr(f->first_quote + 1, f->last_quote - f->first_quote - 1);
        std::string_view key = f->has_key ? f->key : std::string_view();
        if (f->table->m_dictValue.TryAddWith(key, [value] { return std::optional<std::string>(std::in_place, value); })) {
          ++f->write_total;
        }
        f->has_key = false;
        f->StartSegment(i + 1);
        break;
      }
      case kOpen: {
        if (i > f->segment && s[f->segment] == '"') {  // a brace inside a double-quoted value
          ++f->open_braces;
          break;
        }
        Frame child;
        child.owned = std::make_shared<HostLuaTable>();
        child.table = child.owned.get();
        child.key_in_parent = f->has_key && !f->key.empty() ? std::string(f->key) : std::to_string(++f->keyless);
        child.begin = i + 1;
        child.segment = i + 1;
        stack.push_back(std::move(child));
        break;
      }
      case kClose:
        if (stack.size() == 1) break;  // the root has no closing brace: plain text
        if (f->open_braces > 0) {
          --f->open_braces;
          break;
        }
        close(stack, i);
        if (i + 1 < n && s[i + 1] == ',') ++i;  // the comma after a child belongs to it
        stack.back().has_key = false;
        stack.back().StartSegment(i + 1);
        break;
      default:
        break;
    }
    ++i;
  }
  // A child without its closing brace reaches to the end of the text.
  while (stack.size() > 1) close(stack, n);
  root.m_fTotalWrite.fetch_add(stack.back().write_total, std::memory_order_relaxed);
  report(n);
}

}  // namespace Common::Utils::luatable
