// HostLuaTable readers: text and file, synchronous and on a worker thread.
#include <memory>
#include <thread>

#include "engine/core/log.h"
#include "script/lua_table/host_lua_table.h"
#include "script/lua_table/lua_table_cleanup.h"
#include "script/lua_table/lua_table_file.h"
#include "script/lua_table/lua_table_scanner.h"

namespace Common::Utils {

namespace {

// The text a reader parses: the cleaned bytes, cut to the outer braces for an "Ex" reader.
struct Prepared {
  std::unique_ptr<char[]> bytes;
  std::string_view text;  // within bytes

  // Where text starts in the cleaned bytes, so that positions in messages are those of the whole text.
  std::size_t Offset() const { return static_cast<std::size_t>(text.data() - bytes.get()); }
};

Prepared Prepare(std::string_view text, bool ex) {
  Prepared prepared;
  prepared.bytes.reset(new char[text.size() + 1]);  // not zero-filled: every byte used is written
  prepared.text = std::string_view(prepared.bytes.get(), luatable::CleanInto(text, prepared.bytes.get()));
  if (!ex) return prepared;
  std::optional<std::string_view> inside = luatable::InsideOuterBraces(prepared.text);
  if (!inside) {
    engine::LogWarning("HostLuaTable text has no table between braces->[{0}]", prepared.text.substr(0, 64));
    inside = std::string_view();
  }
  prepared.text = *inside;
  return prepared;
}

HostLuaTable::Ptr Parse(std::string_view text, bool ex) {
  Prepared prepared = Prepare(text, ex);
  auto table = std::make_shared<HostLuaTable>();
  luatable::Scanner::Parse(*table, prepared.text, {}, prepared.Offset());
  return table;
}

std::shared_ptr<ParseResult> ParseAsync(std::string_view text, bool ex) {
  Prepared prepared = Prepare(text, ex);
  auto length = static_cast<float>(prepared.text.size());
  auto result = std::make_shared<ParseResult>(length);
  std::weak_ptr<ParseResult> receiver = result;
  // The receiver answers true at the end of the text, so the scanner detaches it then.
  auto table = std::make_shared<HostLuaTable>(length, [receiver](float value) {
    std::shared_ptr<ParseResult> r = receiver.lock();
    return !r || r->Update(value);
  });
  // The result holds the table before the worker starts filling it.
  result->SetResultObj(table);
  table->SetThread(std::thread([table, result, prepared = std::move(prepared)] {
    result->Finish(luatable::Scanner::Parse(*table, prepared.text, {}, prepared.Offset()));
  }));
  return result;
}

}  // namespace

HostLuaTable::Ptr HostLuaTable::ParseFromString(std::string_view text) { return Parse(text, false); }

HostLuaTable::Ptr HostLuaTable::ParseFromStringEx(std::string_view text) { return Parse(text, true); }

std::shared_ptr<ParseResult> HostLuaTable::ParseFromStringAsync(std::string_view text) {
  return ParseAsync(text, false);
}

std::shared_ptr<ParseResult> HostLuaTable::ParseFromStringExAsync(std::string_view text) {
  return ParseAsync(text, true);
}

HostLuaTable::Ptr HostLuaTable::ParseFromFile(const std::string& path) {
  std::optional<std::string> text = luatable::ReadTextFile(path);
  return text ? Parse(*text, false) : nullptr;
}

HostLuaTable::Ptr HostLuaTable::ParseFromFileEx(const std::string& path) {
  std::optional<std::string> text = luatable::ReadTextFile(path);
  if (!text) return nullptr;
  engine::LogInfo("{0} ReadAllText-->[{1}][{2}]", path, text->size(), *text);
  return Parse(*text, true);
}

std::shared_ptr<ParseResult> HostLuaTable::ParseFormFileAsync(const std::string& path) {
  std::optional<std::string> text = luatable::ReadTextFile(path);
  return text ? ParseAsync(*text, false) : nullptr;
}

std::shared_ptr<ParseResult> HostLuaTable::ParseFormFileExAsync(const std::string& path) {
  std::optional<std::string> text = luatable::ReadTextFile(path);
  return text ? ParseAsync(*text, true) : nullptr;
}

}  // namespace Common::Utils
