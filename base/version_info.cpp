// VersionInfo: reading the local and server version records and their typed getters.
#include "base/game_define.h"
#include "engine/content/package_files.h"
#include "engine/content/runtime_path.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "script/lua_table/host_lua_table.h"
#include "storage/file_helper.h"

namespace Game {

using Common::Utils::HostLuaTable;
using Text = GameDefine::Text;
using Table = GameDefine::Table;

// Holds the local and the server version record, each as raw text and as a parsed table, and
// answers typed questions from them. Data() looks for the local text in the package and then in
// the runtime folder, while ServerData() parses what was put in TarStr; a parsed table is kept for
// later calls. The plain getters read one key and replace a missing one with a fallback. The gate
// getters first use the local record's "gateway" value to pick an entry of its "gatelist", then
// read the key there.
GameDefine::Text GameDefine::VersionInfo::SrcStr;
GameDefine::Text GameDefine::VersionInfo::TarStr;
GameDefine::Table GameDefine::VersionInfo::data_;
GameDefine::Table GameDefine::VersionInfo::server_data_;

namespace {

Table ParseRecord(const std::string& text, const char* which) {
  Table table = HostLuaTable::ParseFromStringEx(text);
  // An empty table is only reported: it is still returned and kept, so the getters fall back to
  // their defaults.
  if (table && table->Value().empty() && table->Table().empty()) {
    engine::LogWarning("VersionInfo: the {0} version record has no entries; defaults apply", which);
  }
  return table;
}

Text Field(const Table& table, const char* key) {
  // A missing table counts as a missing key, so the getters work before a record has been read.
  if (!table) return std::nullopt;
  return table->GetField(key);
}

std::string TextOr(const Text& value, const char* fallback) { return value ? *value : fallback; }

// Only the exact text "true" counts. "True" or "1" gives false even where the fallback is true,
// because the fallback is for absent keys.
bool BoolOr(const Text& value, bool fallback) { return value ? *value == "true" : fallback; }

// The server record's value when it has the key, else the local record's.
Text ServerThenLocal(const char* key) {
  // Decided key by key: a server record without "date" still leaves the local date in use.
  if (Text server = Field(VersionInfo::ServerData(), key)) return server;
  return Field(VersionInfo::Data(), key);
}

Text GateField(const char* key) { return Field(VersionInfo::CurGateServer(), key); }

}  // namespace

Table GameDefine::VersionInfo::Data() {
  // Only a table that exists ends the search; until there is one, each call looks for the files
  // again.
  if (data_) return data_;
  engine::PackageFiles& package = engine::Engine::Current().packageFiles();
  if (package.Exists(ASSET_VERSION_INFO_LOCAL)) {
    SrcStr = package.ReadText(ASSET_VERSION_INFO_LOCAL);
  } else {
    std::string runtime_copy = engine::ContentRuntimePath() + "/version.txt";
    if (Common::Utils::FileHelper::FileExists(runtime_copy)) {
      SrcStr = Common::Utils::FileHelper::SafeReadAllText(runtime_copy);
    }
  }
  if (SrcStr) data_ = ParseRecord(*SrcStr, "local");
  return data_;
}

Table GameDefine::VersionInfo::ServerData() {
  if (!server_data_ && TarStr) server_data_ = ParseRecord(*TarStr, "server");
  return server_data_;
}

std::string GameDefine::VersionInfo::AppVer() { return TextOr(Field(Data(), "app_ver"), "1.0.0"); }
std::string GameDefine::VersionInfo::NewVer() { return TextOr(Field(ServerData(), "app_ver"), "1.0.0"); }
Text GameDefine::VersionInfo::LocVer() { return Field(Data(), "min_ver"); }
Text GameDefine::VersionInfo::SerVer() { return Field(ServerData(), "min_ver"); }
std::string GameDefine::VersionInfo::ResVer() { return TextOr(ServerThenLocal("res_ver"), "1000"); }
bool GameDefine::VersionInfo::ClearCache() { return BoolOr(Field(ServerData(), "clear_cache"), true); }
bool GameDefine::VersionInfo::CustomDownloader() { return BoolOr(Field(ServerData(), "custom_downloader"), true); }
Text GameDefine::VersionInfo::CurGateway() { return Field(Data(), "gateway"); }
Text GameDefine::VersionInfo::Date() { return ServerThenLocal("date"); }
std::string GameDefine::VersionInfo::Channel() { return TextOr(Field(Data(), "channel"), "Default"); }
bool GameDefine::VersionInfo::EnableUpdate() { return BoolOr(Field(Data(), "enable_update"), false); }
std::string GameDefine::VersionInfo::IOSAppID() { return TextOr(Field(Data(), "iOSAppID"), ""); }
bool GameDefine::VersionInfo::ShowFps() { return BoolOr(Field(Data(), "showFps"), false); }
std::string GameDefine::VersionInfo::FrameRate() { return TextOr(Field(Data(), "frameRate"), "60"); }

Table GameDefine::VersionInfo::Gatelist() {
  Table data = Data();
  return data ? data->Item("gatelist") : nullptr;
}

Table GameDefine::VersionInfo::CurGateServer() {
  Table list = Gatelist();
  Text gateway = CurGateway();
  if (!list || !gateway) return nullptr;
  // With gateway "a" this is the "a" entry of the gatelist.
  return list->Item(*gateway);
}

std::string GameDefine::VersionInfo::Locale() { return TextOr(GateField("locale"), "cn_dev"); }
std::string GameDefine::VersionInfo::Device() { return TextOr(GateField("device"), "iphone"); }
std::string GameDefine::VersionInfo::Platform() { return TextOr(GateField("platform"), "uqa"); }
// True without a matching gate entry, so CDN() then picks the development list.
bool GameDefine::VersionInfo::IsDebug() { return BoolOr(GateField("isDebug"), true); }

}  // namespace Game
