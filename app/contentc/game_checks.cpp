// The files the client opens before any script: build settings, first scene, launcher templates,
// text tables.
#include <algorithm>
#include <set>

#include "app/contentc/source_checks.h"
#include "base/build_settings.h"
#include "engine/core/json_parse.h"

namespace contentc {

// CheckGameFiles drives the checks: it parses the build settings, tests the cache folder and the
// boot templates against them, then picks the text tables out of the assets. Settings that do not
// parse stop only the checks that need them; the tables are looked at either way. What was found
// goes into `problems`, with a position in the text where one is known. These ids are what each
// table is searched for.
const std::vector<std::string> kLauncherTextIds = {
    "LC_WORD_TEXT_CHECK_UPDATE",  "LC_WORD_TEXT_VERIFY_RES",          "LC_WORD_NEW_VERSION",
    "LC_WORD_OPTIONAL_UPDATE_POP_TITLE", "LC_WORD_UPDATE_NEW_CONTENT", "LC_WORD_UPDATE_NEW_PREGRESS_RATE",
    "LC_ERROR_LOADING_FAIL_DOWNLOAD_FILE", "LC_ERROR_LOADING_DISK_FULL"};

namespace {

// The built-in templates the launcher instantiates: the interface canvas, the progress view in its
// Chinese and other-language forms, and the update-failure pop-up.
const char* const kLauncherTemplates[] = {"Templates/UICanvas", "Splash/SplashLoading", "Splash/SplashLoading_en",
                                          "Splash/PopUpdateFailed"};

// The position of `"member"` in the text, or the file alone.
std::string MemberPosition(const std::filesystem::path& file, const std::string& text, const std::string& member) {
  // Takes the first quoted occurrence without parsing. A name written with escapes is not found,
  // and the file alone is reported.
  const std::size_t at = text.find("\"" + member + "\"");
  return at == std::string::npos ? file.string() : PositionIn(file, text, at);
}

bool LeavesDataFolder(const std::string& folder) {
  std::filesystem::path path(folder);
  // On Windows a path can have a root without being absolute ("/x" lacks a drive, "C:x" lacks the
  // root directory), so the three tests go together.
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return true;
  // Any ".." part counts, even in "a/../b", which would end up inside. A name such as "..a" is an
  // ordinary part and passes, and so does an empty folder, which has no parts.
  return std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

void CheckBootTemplates(const GameFiles& files, const Game::BuildSettings& settings, bool named, const std::string& settings_text,
                        Problems& problems) {
  std::set<std::string> present;
  for (const TreeFile& f : files.builtin_files) present.insert(f.relative);
  // Names are compared exactly, with the ending added: "Splash/PopUpdateFailed" looks for
  // "Splash/PopUpdateFailed.template.json".
  auto has = [&](const std::string& name) { return present.count(name + ".template.json") > 0; };
  if (!has(settings.first_scene)) {
    const std::string missing = (files.builtin / (settings.first_scene + ".template.json")).string();
    // A scene the settings name themselves must exist, so its absence is an error at that member;
    // a missing default only warns.
    if (named) {
      problems.Error(MemberPosition(files.build_settings, settings_text, "first_scene"),
                     "the first scene '" + settings.first_scene + "' is not among the built-in resources (" + missing + ")");
    } else {
      // Packages that only carry content for another client may leave the first scene out.
      problems.Warning(files.build_settings.string(), "names no \"first_scene\" and the default '" + settings.first_scene +
                                                          "' is not among the built-in resources: gameclient run cannot start this package");
    }
    // The launcher's templates are asked for only when the first scene is there, so a package that
    // just carries content gets no errors for lacking them.
    return;
  }
  for (const char* name : kLauncherTemplates) {
    if (!has(name)) problems.Error((files.builtin / (std::string(name) + ".template.json")).string(), "missing: the launcher instantiates it");
  }
}

void CheckTextTable(const SourceAsset& table, Problems& problems) {
  const std::string text = ReadSourceFile(table.file);
  // The launcher keeps its previous table when one does not read, so these are warnings.
  rapidjson::Document doc;
  engine::JsonParseError bad;
  if (!engine::ParseJson(text, doc, &bad)) {
    problems.Warning(PositionIn(table.file, text, bad.offset), "bad JSON: " + bad.reason + " (not a text table)");
    return;
  }
  auto keys = doc.IsObject() ? doc.FindMember("keys") : doc.MemberEnd();
  if (!doc.IsObject() || keys == doc.MemberEnd() || !keys->value.IsArray()) {
    problems.Warning(table.file.string(), "not a text table: a JSON object with the lists \"keys\" and \"values\"");
    return;
  }
  std::set<std::string> ids;
  for (const auto& key : keys->value.GetArray()) {
    // Entries that are not strings are passed over without a report. The explicit length keeps an
    // id whole even if it contains a NUL.
    if (key.IsString()) ids.emplace(key.GetString(), key.GetStringLength());
  }
  std::string missing;
  for (const std::string& id : kLauncherTextIds) {
    // Gathers the absent ids into one warning for the table, with ", " before each but the first.
    if (!ids.count(id)) missing += (missing.empty() ? "" : ", ") + id;
  }
  if (!missing.empty()) problems.Warning(table.file.string(), "lacks the launcher's text ids " + missing + " (shown empty)");
}

}  // namespace

void CheckGameFiles(const GameFiles& files, Problems& problems) {
  const std::string text = ReadSourceFile(files.build_settings);
  rapidjson::Document doc;
  // ParseChecked has already reported bad JSON when it returns false, so there is no else branch.
  if (ParseChecked(files.build_settings, text, doc, problems)) {
    std::string reason;
    if (std::optional<Game::BuildSettings> settings = Game::BuildSettings::Parse(text, &reason)) {
      if (LeavesDataFolder(settings->content_cache_folder)) {
        problems.Error(MemberPosition(files.build_settings, text, "content_cache_folder"),
                       "\"content_cache_folder\" must be a folder inside the data folder, not '" + settings->content_cache_folder + "'");
      }
      // The parsed settings hold a first scene whether it was written or defaulted; only the raw
      // document tells which, and that decides between error and warning.
      CheckBootTemplates(files, *settings, doc.HasMember("first_scene"), text, problems);
    } else {
      problems.Error(files.build_settings.string(), reason);
    }
  }
  for (const SourceAsset& asset : files.assets) {
    // 16 is the length of "Assets/Res/Text/", so a later slash means a subfolder:
    // "Assets/Res/Text/en.txt" is checked, while "Assets/Res/Text/old/en.txt" has a slash at 19
    // and is not.
    if (asset.key.starts_with("Assets/Res/Text/") && asset.key.ends_with(".txt") && asset.key.find('/', 16) == std::string::npos) {
      CheckTextTable(asset, problems);
    }
  }
}

}  // namespace contentc
