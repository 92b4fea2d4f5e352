// Bundle names: stable names and the path-based family's names.
#include "resources/bundle_names.h"

#include <cctype>

namespace Common::Extend {

namespace {
// Plain string work behind the bundle lookup: paths are brought to forward slashes first, then
// reduced either to a folder-based bundle name or to the file name alone. Nothing here touches the
// disk or keeps state.
constexpr const char* kSceneFileExtension = ".scene.json";

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

std::string WithForwardSlashes(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '\\') {
      out += path[i];
      continue;
    }
    out += '/';
    // A doubled backslash counts as one separator, while doubled forward slashes stay doubled.
    if (i + 1 < path.size() && path[i + 1] == '\\') ++i;
  }
  return out;
}

std::string StableBundleName(const std::string& key, const std::string& hash) {
  if (hash.empty()) return key;
  const std::string suffix = "_" + hash;
  std::string name;
  name.reserve(key.size());
  std::size_t from = 0;
  // Searches the original key in a single pass, so a suffix formed by joining the remaining pieces
  // stays: "x_a_abb" with hash "ab" gives "x_ab".
  for (std::size_t at = key.find(suffix); at != std::string::npos; at = key.find(suffix, from)) {
    name.append(key, from, at - from);
    from = at + suffix.size();
  }
  name.append(key, from, std::string::npos);
  return name;
}

std::string AssetBundleNameCase(const std::string& name) { return name == kRootAssetBundleName ? name : LowerCase(name); }

std::string GenerateAssetBundleName(const std::string& path) {
  std::string name = WithForwardSlashes(path);
  static const std::string kAssets = "Assets/";
  if (std::size_t at = name.find(kAssets); at != std::string::npos) name.erase(0, at + kAssets.size());
  // Without a folder the file name itself remains: "Assets/Bg.png" becomes "bg.png.pkg".
  if (std::size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(slash);
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  if (name.starts_with(kRootAssetBundleName)) return name;
  // Tests the original path, because the file name has already been cut from the name.
  name += path.ends_with(kSceneFileExtension) ? ".scn" : ".pkg";
  return LowerCase(std::move(name));
}

std::string AssetNameFromPath(const std::string& path) {
  const std::string slashed = WithForwardSlashes(path);
  const std::size_t slash = slashed.rfind('/');
  if (slash == std::string::npos || slash == 0) return path;
  return slashed.substr(slash + 1);
}

}  // namespace Common::Extend
