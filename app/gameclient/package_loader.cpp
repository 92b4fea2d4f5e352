// Package and source-tree discovery.
#include "app/gameclient/package_loader.h"


#include <rapidjson/document.h>

#include "engine/core/json_parse.h"
#include "engine/core/whole_file.h"

namespace gameclient {

namespace {

// A layout member naming a file or folder inside the tree; refuses paths that leave it. The
// relative path is added to *parts.
bool TreePath(const rapidjson::Document& layout, const char* member, const char* fallback, const std::filesystem::path& tree,
              std::filesystem::path* out, std::vector<std::filesystem::path>* parts, std::string* error) {
  std::string value = fallback;
  auto it = layout.FindMember(member);
  if (it != layout.MemberEnd()) {
    if (!it->value.IsString()) {
      *error = "content.json: \"" + std::string(member) + "\" must be a text";
      return false;
    }
    value = it->value.GetString();
  }
  std::filesystem::path rel(value);
  // An absolute path has to be refused because tree / rel would then drop the tree and yield rel
  // alone.
  bool escapes = rel.is_absolute();
  // Looks at each part of the path as written, so "a/../b" is refused although it would end inside
  // the tree, while a name such as "a..b" passes.
  for (const auto& part : rel) escapes = escapes || part == "..";
  if (escapes) {
    *error = "content.json: \"" + std::string(member) + "\" must stay inside the tree: " + value;
    return false;
  }
  *out = tree / rel;
  parts->push_back(rel);
  return true;
}

}  // namespace

// Fills in a package's paths and settings from its folder. A content.json marks a source tree and
// may name its own paths; without one the fixed package layout is used. The first failure sets
// *error and returns nullopt, so a half-filled package never gets out.
std::optional<LoadedPackage> LoadPackage(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  // The error_code overload returns false instead of throwing, so a path that cannot be examined
  // is reported as a missing folder too.
  if (!std::filesystem::is_directory(path, ec)) {
    *error = "no package folder at " + path.string();
    return std::nullopt;
  }
  LoadedPackage package;
  package.root = path;
  std::filesystem::path layout_file = path / "content.json";
  if (std::filesystem::is_regular_file(layout_file, ec)) {
    package.source_tree = true;
    auto text = engine::ReadWholeText(layout_file);
    rapidjson::Document layout;
    engine::JsonParseError bad;
    if (!text) {
      *error = "content.json in " + path.string() + " cannot be read";
      return std::nullopt;
    }
    if (!engine::ParseJson(*text, layout, &bad)) {
      *error = "content.json in " + path.string() + ": " + bad.Describe();
      return std::nullopt;
    }
    if (!layout.IsObject()) {
      *error = "content.json in " + path.string() + " is not a JSON object";
      return std::nullopt;
    }
    std::vector<std::filesystem::path>& parts = package.tree_layout_parts;
    // The list starts with the layout file itself, and TreePath adds the rest in call order. An
    // empty object {} gives content.json, version.txt, Resources, build_settings.json.
    parts.push_back("content.json");
    // The chain stops at the first refused member, so *error keeps the reason for that one.
    if (!TreePath(layout, "version_record", "version.txt", path, &package.version_record, &parts, error) ||
        !TreePath(layout, "builtin", "Resources", path, &package.resources_root, &parts, error) ||
        !TreePath(layout, "build_settings", "build_settings.json", path, &package.settings_file, &parts, error)) {
      return std::nullopt;
    }
  } else {
    package.resources_root = path / "Resources";
    package.version_record = path / "aa" / "version.txt";
    package.settings_file = path / "build_settings.json";
  }
  // The settings file is optional: when it is absent, package.settings keeps its initial value. A
  // file that is present but unreadable or malformed fails the whole load.
  if (std::filesystem::is_regular_file(package.settings_file, ec)) {
    auto text = engine::ReadWholeText(package.settings_file);
    std::string reason;
    // Parse runs only when the text was read, so reason is used only in that case and an
    // unreadable file gets its own wording.
    auto settings = text ? Game::BuildSettings::Parse(*text, &reason) : std::nullopt;
    if (!settings) {
      *error = package.settings_file.string() + ": " + (text ? reason : "cannot be read");
      return std::nullopt;
    }
    package.settings = *settings;
  }
  return package;
}

}  // namespace gameclient
