// Checks of a content source tree for what the client would otherwise fail on at run time. Each
// records its findings in Problems (errors stop the build, warnings do not) and never throws for
// bad content, so that one build names every problem.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "app/contentc/problems.h"
#include "app/contentc/source_tree.h"
#include "app/contentc/tree_walk.h"

namespace contentc {

// The text ids the launcher shows; a text table without one shows an empty text there.
extern const std::vector<std::string> kLauncherTextIds;

// Parses JSON `text` of `file` into *doc; on failure records "<file>:<line>:<column>" and the
// parser's reason, and returns false.
bool ParseChecked(const std::filesystem::path& file, const std::string& text, rapidjson::Document& doc, Problems& problems);

// A JSON asset (object template, scene, material, sprite atlas, animation clip): it must parse, a
// template's or scene's components must name registered component types, and a clip must read as
// one. Other kinds are left alone.
void CheckJsonAsset(const std::string& key, const std::filesystem::path& file, Problems& problems);

// A script (a key under Assets/Scripts/ ending ".txt" or ".lua") must compile as Lua.
bool IsScriptKey(const std::string& key);
void CheckScript(const std::filesystem::path& file, Problems& problems);

// The files the client itself opens before any script runs.
struct GameFiles {
  std::filesystem::path build_settings;
  std::filesystem::path builtin;        // the built-in resources folder
  std::vector<TreeFile> builtin_files;  // its files
  std::vector<SourceAsset> assets;      // the keyed assets
};
// The build settings (JSON, member types, a content cache folder inside the data folder), the first
// scene and the launcher's built-in templates, and the launcher's ids in each text table.
void CheckGameFiles(const GameFiles& files, Problems& problems);

}  // namespace contentc
