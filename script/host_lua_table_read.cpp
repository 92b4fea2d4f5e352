// HostLuaTable readers: text and file, synchronous and on a worker thread.
#include <thread>

#include "engine/core/log.h"
#include "script/host_lua_table.h"
#include "script/lua_table_cleanup.h"
#include "script/lua_table_file.h"
#include "script/lua_table_scanner.h"

namespace Common::Utils {

// Turns Lua table text into a HostLuaTable tree, either at once or on a worker thread. Text is
// cleaned first, the Ex variants also cut it down to what lies inside the outer braces, and the
// scanner then fills a fresh table. The file variants read the whole file on the calling thread,
// return null when that gives no text, and otherwise join the same path.
HostLuaTable::Ptr HostLuaTable::ParsePrepared(std::string_view prepared) {
  auto table = std::make_shared<HostLuaTable>();
  luatable::Scanner::Parse(*table, prepared);
  return table;
}

std::string HostLuaTable::PrepareEx(std::string_view text) {
  std::string cleaned = luatable::CleanText(text);
  std::optional<std::string_view> inside = luatable::InsideOuterBraces(cleaned);
  if (!inside) {
    engine::LogWarning("HostLuaTable text has no table between braces->[{0}]", cleaned.substr(0, 64));
    // The callers parse this empty text like any other, so text without braces gives a table
    // object, not null.
    return {};
  }
  // The view points into cleaned, so it is turned into an offset before the string changes. The
  // tail goes first, which keeps that offset valid: for "x{ab}" with a view at 2 of size 2,
  // erase(4) leaves "x{ab" and erase(0, 2) leaves "ab".
  std::size_t begin = static_cast<std::size_t>(inside->data() - cleaned.data());
  cleaned.erase(begin + inside->size());
  cleaned.erase(0, begin);
  return cleaned;
}

std::shared_ptr<ParseResult> HostLuaTable::ParseAsync(std::string prepared) {
  // Taken before the text is moved into the thread; this length is the total against which
  // progress is reported.
  auto length = static_cast<float>(prepared.size());
  auto result = std::make_shared<ParseResult>(length);
  // The result holds the table and the table holds this callback, so a strong reference here would
  // form a cycle that is never freed.
  std::weak_ptr<ParseResult> receiver = result;
  auto table = std::make_shared<HostLuaTable>(length, [receiver](float value) {
    std::shared_ptr<ParseResult> r = receiver.lock();
    // With the result gone there is nobody to report to, and the callback returns true.
    return !r || r->Update(value);
  });
  // The result holds the table before the worker starts filling it.
  result->SetResultObj(table);
  // The thread owns the text and shares the table and result, so the parse continues even if the
  // caller drops the returned result.
  table->SetThread(std::thread([table, result, text = std::move(prepared)] {
    luatable::Scanner::Parse(*table, text);
    // Progress reporting is dropped before Finish, so the finished table no longer carries the
    // callback.
    table->m_pParseUpdate = nullptr;
    result->Finish();
  }));
  return result;
}

HostLuaTable::Ptr HostLuaTable::ParseFromString(std::string_view text) {
  return ParsePrepared(luatable::CleanText(text));
}

HostLuaTable::Ptr HostLuaTable::ParseFromStringEx(std::string_view text) { return ParsePrepared(PrepareEx(text)); }

std::shared_ptr<ParseResult> HostLuaTable::ParseFromStringAsync(std::string_view text) {
  return ParseAsync(luatable::CleanText(text));
}

std::shared_ptr<ParseResult> HostLuaTable::ParseFromStringExAsync(std::string_view text) {
  return ParseAsync(PrepareEx(text));
}

HostLuaTable::Ptr HostLuaTable::ParseFromFile(const std::string& path) {
  std::optional<std::string> text = luatable::ReadTextFile(path);
  return text ? ParseFromString(*text) : nullptr;
}

HostLuaTable::Ptr HostLuaTable::ParseFromFileEx(const std::string& path) {
  std::optional<std::string> text = luatable::ReadTextFile(path);
  if (!text) return nullptr;
  engine::LogInfo("{0} ReadAllText-->[{1}][{2}]", path, text->size(), *text);
  return ParseFromStringEx(*text);
}

// Only cleaning and reading happen before the return; the scan runs on the worker.
std::shared_ptr<ParseResult> HostLuaTable::ParseFormFileAsync(const std::string& path) {
  std::optional<std::string> text = luatable::ReadTextFile(path);
  return text ? ParseFromStringAsync(*text) : nullptr;
}

std::shared_ptr<ParseResult> HostLuaTable::ParseFormFileExAsync(const std::string& path) {
  std::optional<std::string> text = luatable::ReadTextFile(path);
  return text ? ParseFromStringExAsync(*text) : nullptr;
}

}  // namespace Common::Utils
