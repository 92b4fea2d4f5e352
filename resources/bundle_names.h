// Bundle names: the stable name of a bundle key (its hash suffix taken out), and the names of the
// path-based family (the asset bundle manager's bundles, named after an asset's folder).
#pragma once

#include <string>

namespace Common::Extend {

// `key` with every "_" + hash removed ("scripts_<md5>.bundle" → "scripts.bundle"); unchanged when
// the hash is empty.
std::string StableBundleName(const std::string& key, const std::string& hash);

// The root bundle of the path-based family, which carries its manifest.
inline constexpr const char* kRootAssetBundleName = "AssetBundles";

// A bundle name as records are kept under it: lower case, except the root name.
std::string AssetBundleNameCase(const std::string& name);

// The bundle name of an asset path: backslashes read as slashes, the part after the first
// "Assets/", its folder, "/" → "_", then ".scn" for a scene file or ".pkg", all lower case
// ("Assets/Res/UI/Login/Bg.png" → "res_ui_login.pkg", "Icon" → "icon.pkg"). A result starting
// with "AssetBundles" is returned as it is.
std::string GenerateAssetBundleName(const std::string& path);

// The path with "\\" and "\" read as "/".
std::string WithForwardSlashes(const std::string& path);

// The text after the last slash (backslashes read as slashes); the whole path when there is none or
// it is the first character.
std::string AssetNameFromPath(const std::string& path);

}  // namespace Common::Extend
