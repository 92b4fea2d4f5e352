// contentc: builds a package and a server folder from a content source tree.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace contentc {

// What `contentc build` writes (outputs are written through temporary files renamed into place;
// nothing but bundles of earlier builds under --prune is deleted):
//   <package>/aa/<group>.bundle                   each non-remote group's bundle
//   <package>/aa/catalog.json, catalog.hash       the built-in catalog (non-remote groups) and its MD5
//   <package>/aa/settings.json                    runtime settings (engine/content/runtime_settings.h)
//   <package>/aa/version.txt                      the version record
//   <package>/Resources/...                       the built-in resources folder
//   <package>/build_settings.json                 the build settings
//   <server>/<group>.bundle                       each remote group's bundle
//   <server>/catalog_<version>.json, .hash        the full catalog (every group) and its MD5
//   <server>/version.txt                          the version record
// A bundle's catalog key is "<group>_<md5>.bundle" (the hash tells versions apart); its file is
// written once, under the stable name "<group>.bundle" that the client's redirect transform makes of
// the key and that the catalog's internal id names. Local bundles are addressed through
// "{engine.ContentRuntimePath}", remote ones through "{Game.GameDefine.ASSETS_CDN_URL}".
// Before anything is packed the source is checked (source_checks.h); every problem of a build is
// reported in one run.
struct BuildRequest {
  std::filesystem::path source;
  std::filesystem::path layout;  // empty: <source>/content.json
  std::filesystem::path package;
  std::filesystem::path server;
  std::string version;           // empty: the layout's "version"
  bool prune = false;            // remove bundles of earlier builds from the output folders
  unsigned jobs = 0;             // threads that pack bundles; 0: one per core
};

// The runtime property remote internal ids are written against.
inline constexpr const char* kRemoteBaseProperty = "Game.GameDefine.ASSETS_CDN_URL";

// Runs a build: progress lines on `err`, a summary on `out`, each fault as "contentc: error: <file>:
// <reason>" on `err` (and each warning as "contentc: warning: ..."). Returns the exit code: 0, or 1
// for bad input or a failed write.
int RunBuild(const BuildRequest& request, std::ostream& out, std::ostream& err);

// `contentc init DIR`: writes the minimum game (starter_game.h) into DIR, which must be missing or
// empty. Returns 0, or 2 with a reason on `err`.
int RunInit(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// The command line: `contentc build SOURCE --layout L --package P --server S [--version V] [--prune] [--jobs N]`
// and `contentc init DIR`.
int Main(int argc, char** argv);

}  // namespace contentc
