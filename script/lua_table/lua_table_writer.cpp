// The Lua-table writer: the fixed line layout, walked with an explicit stack, into a buffered sink.
#include "script/lua_table/lua_table_writer.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "script/lua_table/lua_table_value_kind.h"

namespace Common::Utils::luatable {

namespace {

constexpr std::size_t kFlushAt = 64 * 1024;

// Collects the text; with a file, hands it over in large pieces and remembers the first failure.
class Sink {
 public:
  explicit Sink(std::FILE* file = nullptr) : file_(file) { buffer_.reserve(file ? kFlushAt + 4096 : 4096); }

  void Put(std::string_view text) {
    buffer_.append(text);
    if (file_ && buffer_.size() >= kFlushAt) Flush();
  }
  void Put(char c) { buffer_.push_back(c); }
  void PutSpaces(std::size_t count) { buffer_.append(count, ' '); }
  void PutNumber(std::int64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end);
  }

  // Writes what is buffered; false once any write failed (errno then tells why).
  bool Flush() {
    if (failed_) return false;
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      failed_ = true;
      error_ = errno;
    }
    buffer_.clear();
    return !failed_;
  }
  bool Failed() const { return failed_; }
  int Error() const { return error_; }
  std::string Take() { return std::move(buffer_); }

 private:
  std::FILE* file_;
  std::string buffer_;
  bool failed_ = false;
  int error_ = 0;
};

// A key as written: [number] for an integer key, ["text"] otherwise.
void PutKey(Sink& out, std::string_view key) {
  if (auto number = ParseInteger(key)) {
    out.Put('[');
    out.PutNumber(*number);
    out.Put(']');
  } else {
    out.Put("[\"");
    out.Put(key);
    out.Put("\"]");
  }
}

void PutValueLine(Sink& out, std::size_t indent, std::string_view key, std::string_view value) {
  out.PutSpaces(indent);
  PutKey(out, key);
  out.Put(" = ");
  if (auto number = ParseInteger(value)) {
    out.PutNumber(*number);
  } else if (IsBoolean(value)) {
    out.Put(value);
  } else {
    out.Put('"');
    out.Put(value);
    out.Put('"');
  }
  out.Put(",\n");
}

// Opening line of a child table; depth 0 is the top level of WriteToFile.
void PutOpenLine(Sink& out, std::size_t indent, int depth, std::string_view key) {
  out.PutSpaces(indent);
  if (depth >= 1) {
    PutKey(out, key);
  } else if (auto number = ParseInteger(key)) {
    out.Put("Unknow_");
    out.PutNumber(*number);
  } else {
    out.Put(key);
  }
  out.Put(" = {\n");
}

void PutCloseLine(Sink& out, std::size_t indent, int depth) {
  out.PutSpaces(indent);
  out.Put(depth >= 1 ? "},\n" : "}\n");
}

}  // namespace

// Walks the tree depth first with an explicit stack, so any nesting depth is written without recursion.
class Writer::Walk {
 public:
  Walk(Sink& out, const ValueCallback& on_value) : out_(out), on_value_(on_value) {}

  void Run(HostLuaTable& root, std::optional<std::string_view> name) {
    std::size_t indent = 0;
    int depth = 0;
    if (name) {
      out_.Put(*name);
      out_.Put(" = {\n");
      indent = 4;
      depth = 1;
    }
    Enter(root, depth, indent);
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      const HostLuaTable::TableMap& children = frame.table->m_dictTable;
      if (frame.next_child == children.size()) {
        stack_.pop_back();
        if (!stack_.empty()) PutCloseLine(out_, stack_.back().indent, stack_.back().depth);
        continue;
      }
      const auto& entry = children.At(frame.next_child++);
      if (!entry.value) continue;
      int child_depth = frame.depth;
      std::size_t child_indent = frame.indent;
      PutOpenLine(out_, child_indent, child_depth, entry.key);
      Enter(*entry.value, child_depth + 1, child_indent + 4);
    }
    if (name) out_.Put("}\n");
  }

 private:
  struct Frame {
    HostLuaTable* table;
    std::size_t next_child;
    int depth;           // depth at which this table's children are written
    std::size_t indent;  // indentation of this table's values and of its children's opening lines
    std::int64_t written_before;  // values written before this table was entered
  };

  // Starts writing a table: resets its count and writes its plain values.
  void Enter(HostLuaTable& table, int depth, std::size_t indent) {
    table.m_fCurrentWrite.store(0, std::memory_order_relaxed);
    stack_.push_back(Frame{&table, 0, depth, indent, written_});
    for (const auto& entry : table.m_dictValue) {
      PutValueLine(out_, indent, entry.key,
                   entry.value ? std::string_view(*entry.value) : std::string_view());
      ++written_;
      // Plain stores, one per open table: no more work than the line's indentation already cost.
      for (Frame& open : stack_) {
        open.table->m_fCurrentWrite.store(written_ - open.written_before, std::memory_order_relaxed);
      }
      if (on_value_) on_value_(written_);
    }
  }

  Sink& out_;
  const ValueCallback& on_value_;
  std::vector<Frame> stack_;
  std::int64_t written_ = 0;
};

bool Writer::NestsTooDeep(const HostLuaTable& root) {
  struct Open {
    const HostLuaTable* table;
    std::size_t next_child;
  };
  std::vector<Open> open{{&root, 0}};  // the root and its open descendants, at most MaxNesting + 1
  while (!open.empty()) {
    Open& top = open.back();
    const HostLuaTable::TableMap& children = top.table->m_dictTable;
    if (top.next_child == children.size()) {
      open.pop_back();
      continue;
    }
    const HostLuaTable::Ptr& child = children.At(top.next_child++).value;
    if (!child) continue;
    if (open.size() > static_cast<std::size_t>(HostLuaTable::MaxNesting)) return true;
    open.push_back(Open{child.get(), 0});
  }
  return false;
}

std::optional<std::string> Writer::WriteText(HostLuaTable& root, std::optional<std::string_view> name) {
  if (NestsTooDeep(root)) return std::nullopt;
  Sink sink;
  Walk(sink, {}).Run(root, name);
  return sink.Take();
}

bool Writer::WriteFile(HostLuaTable& root, const std::string& path, std::optional<std::string_view> name,
                       const ValueCallback& on_value) {
  auto fail_because = [&path](std::string_view reason) {
    engine::LogError("HostLuaTable write failed! path = {0} with err = {1}", path, reason);
    return false;
  };
  auto fail = [&fail_because](int error) { return fail_because(std::strerror(error)); };
  if (NestsTooDeep(root)) {
    return fail_because("nesting deeper than " + std::to_string(HostLuaTable::MaxNesting) + " levels");
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(errno);
  Sink sink(file);
  sink.Put("\xEF\xBB\xBF");
  Walk(sink, on_value).Run(root, name);
  bool written = sink.Flush() && std::fflush(file) == 0;
  int error = written ? 0 : (sink.Failed() ? sink.Error() : errno);
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  return written ? true : fail(error);
}

}  // namespace Common::Utils::luatable
