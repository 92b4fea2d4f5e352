// contentc: builds a package and a server folder from a content source tree.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace contentc {

// What `contentc build` writes (outputs are written through temporary files renamed into place;
// nothing is deleted, so build into fresh folders for an exact copy):
//   <package>/aa/<group>_<md5>.bundle and <package>/aa/<group>.bundle   each non-remote group's bundle
//   <package>/aa/catalog.json, catalog.hash       the built-in catalog (non-remote groups) and its MD5
//   <package>/aa/settings.json                    runtime settings (engine/content/runtime_settings.h)
//   <package>/aa/version.txt                      the version record
//   <package>/Resources/...                       the built-in resources folder
//   <package>/build_settings.json                 the build settings
//   <server>/<group>_<md5>.bundle and <server>/<group>.bundle   each remote group's bundle
//   <server>/catalog_<version>.json, .hash        the full catalog (every group) and its MD5
//   <server>/version.txt                          the version record
// A bundle's file goes under two names: the versioned one its catalog entry names, and the stable
// one the client's redirect transform addresses. Local bundles are addressed through
// "{engine.ContentRuntimePath}", remote ones through "{Game.GameDefine.ASSETS_CDN_URL}".
struct BuildRequest {
  std::filesystem::path source;
  std::filesystem::path layout;  // empty: <source>/content.json
  std::filesystem::path package;
  std::filesystem::path server;
  std::string version;           // empty: the layout's "version"
};

// The runtime property remote internal ids are written against.
inline constexpr const char* kRemoteBaseProperty = "Game.GameDefine.ASSETS_CDN_URL";

// Runs a build: progress lines on `err`, a summary on `out`, each fault as "contentc: error: <file>:
// <reason>" on `err`. Returns the exit code: 0, or 1 for bad input or a failed write.
int RunBuild(const BuildRequest& request, std::ostream& out, std::ostream& err);

// The command line: `contentc build SOURCE --layout L --package P --server S [--version V]`.
int Main(int argc, char** argv);

}  // namespace contentc
