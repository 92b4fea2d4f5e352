// Build-settings parsing.
#include "base/build_settings.h"

#include <rapidjson/document.h>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/json_parse.h"

namespace Game {

namespace {

// The settings an engine was given: a run configures them once and they end with its engine.
struct EngineBuildSettings {
  static constexpr engine::ServiceStage kServiceStage = engine::ServiceStage::Platform;
  BuildSettings settings;
};

// Built on the first call and kept for the rest of the process, so Current() can hand out a
// reference to it even with no engine.
const BuildSettings& Defaults() {
  static const BuildSettings defaults;
  return defaults;
}

// True means "nothing wrong", not "found": an absent member leaves *out at its default. A JSON
// null is present but not a text, so it fails.
bool ReadText(const rapidjson::Value& doc, const char* name, std::string* out, std::string* error) {
  auto it = doc.FindMember(name);
  if (it == doc.MemberEnd()) return true;
  if (!it->value.IsString()) {
    *error = engine::Format("\"{0}\" must be a text", name);
    return false;
  }
  // The length is passed along so that a text holding a zero character is not cut short there.
  out->assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

bool ReadList(const rapidjson::Value& doc, const char* name, std::vector<std::string>* out, std::string* error) {
  auto it = doc.FindMember(name);
  if (it == doc.MemberEnd()) return true;
  if (!it->value.IsArray()) {
    *error = engine::Format("\"{0}\" must be a list of texts", name);
    return false;
  }
  // A list that is present replaces the default, so [] gives an empty list. A bad item later
  // leaves *out partly filled, which is harmless to callers of Parse because it then drops the
  // whole object.
  out->clear();
  for (const auto& item : it->value.GetArray()) {
    if (!item.IsString()) {
      *error = engine::Format("\"{0}\" must be a list of texts", name);
      return false;
    }
    out->emplace_back(item.GetString(), item.GetStringLength());
  }
  return true;
}

}  // namespace

std::optional<BuildSettings> BuildSettings::Parse(const std::string& json, std::string* error) {
  std::string ignored;
  // Callers may pass no error target; the local one lets the code below write to *error without
  // checking.
  if (!error) error = &ignored;
  rapidjson::Document doc;
  engine::JsonParseError bad;
  if (!engine::ParseJson(json, doc, &bad)) {
    *error = bad.Describe();
    return std::nullopt;
  }
  // Valid JSON such as [1] gets this far, and FindMember may only be used on an object.
  if (!doc.IsObject()) {
    *error = "the settings are not a JSON object";
    return std::nullopt;
  }
  BuildSettings s;
  // Each row ties a member name to a field of the local s. A new text setting needs a row here, or
  // its member in the file is ignored.
  struct TextMember {
    const char* name;
    std::string* field;
  } texts[] = {
      {"app_version", &s.app_version},
      {"package_identifier", &s.package_identifier},
      {"first_scene", &s.first_scene},
      {"content_cache_folder", &s.content_cache_folder},
      {"cipher_passphrase", &s.cipher_passphrase},
      {"cipher_vector", &s.cipher_vector},
      {"crashlog_app_id_android", &s.crashlog_app_id_android},
      {"crashlog_app_id_ios", &s.crashlog_app_id_ios},
      {"android_activity_delegate", &s.android_activity_delegate},
      {"chat_group_page", &s.chat_group_page},
      {"store_page_default", &s.store_page_default},
      {"store_page_tap", &s.store_page_tap},
  };
  for (const TextMember& m : texts) {
    if (!ReadText(doc, m.name, m.field, error)) return std::nullopt;
  }
  if (!ReadList(doc, "server_list_dev", &s.server_list_dev, error)) return std::nullopt;
  if (!ReadList(doc, "server_list_pub", &s.server_list_pub, error)) return std::nullopt;
  return s;
}

const BuildSettings& BuildSettings::Current() {
  if (!engine::Engine::HasCurrent()) return Defaults();
  const auto* given = engine::Engine::Current().services().Find<EngineBuildSettings>();
  return given ? given->settings : Defaults();
}

// GameDefine copies the folder name and server lists on its first use under an engine, so settings
// given after that do not reach it.
void BuildSettings::Set(BuildSettings settings) {
  engine::Engine::Current().services().Get<EngineBuildSettings>().settings = std::move(settings);
}

}  // namespace Game
