// The layout file (content.json) that tells contentc how to pack a content source tree.
//
//   { "version": "1.0.0",
//     "groups": [ { "bundle": "scripts", "remote": true,  "include": ["Assets/Scripts/**"] },
//                 { "bundle": "text",    "remote": false, "include": ["Assets/Res/Text/**"] } ],
//     "version_record": "version.txt", "builtin": "Resources", "build_settings": "build_settings.json" }
//
// "version" names the remote catalog and must be made of letters, digits, ".", "_" and "-". Each
// group becomes one bundle named by "bundle" (same characters, not starting with "."; unique);
// "remote" (default false) puts it on the server instead of in the package; "include" lists globs
// (key_glob.h). The three extras default to the names above and must stay inside the tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace contentc {

struct Group {
  std::string bundle;
  bool remote = false;
  std::vector<std::string> include;
};

struct Layout {
  std::string version;
  std::vector<Group> groups;
  std::string version_record = "version.txt";
  std::string builtin = "Resources";
  std::string build_settings = "build_settings.json";
};

// True for names made of letters, digits, ".", "_" and "-" that do not start with ".".
bool IsPlainName(const std::string& name);

// Reads and checks the layout file; throws BuildError naming the file and the fault.
Layout ReadLayout(const std::filesystem::path& file);

}  // namespace contentc
