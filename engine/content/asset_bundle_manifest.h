// The manifest of the path-based bundles: for each bundle name, the bundle file that holds its
// assets and every bundle it needs, directly or indirectly. The root bundle "AssetBundles" carries
// it as its entry "AssetBundleManifest", in JSON:
//
//   { "bundles": { "res_ui.pkg":     { "file": "ui.bundle", "dependencies": ["res_icons.pkg"] },
//                  "res_icons.pkg":  { "file": "ui.bundle", "dependencies": [] } } }
//
// Names and files are plain file names (no "/" or "\", not "." or ".."): they are joined to a
// folder to find the file.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset_bundle.h"
#include "engine/content/content_object.h"
#include "engine/core/status.h"

namespace engine {

class AssetBundleManifest : public ContentObject {
 public:
  static constexpr const char* kRootBundleName = "AssetBundles";
  static constexpr const char* kAssetName = "AssetBundleManifest";

  struct Bundle {
    std::string file;
    std::vector<std::string> dependencies;
  };
  using Bundles = std::map<std::string, Bundle>;

  explicit AssetBundleManifest(Bundles bundles) : bundles_(std::move(bundles)) {}

  // The manifest of JSON text: invalid_data naming the fault for anything not of the form above.
  static Result<std::shared_ptr<AssetBundleManifest>> Parse(std::string_view json);
  // The manifest entry of a root bundle: not_found without one, Parse's failure otherwise.
  static Result<std::shared_ptr<AssetBundleManifest>> LoadFrom(const AssetBundle& root);

  // Every bundle the named one needs; empty for a name the manifest does not know.
  std::vector<std::string> GetAllDependencies(const std::string& name) const;
  // The file of the named bundle, or none.
  std::optional<std::string> FileOf(const std::string& name) const;
  std::vector<std::string> GetAllAssetBundles() const;
  const Bundles& bundles() const { return bundles_; }

  // The JSON text: names in order, so the same manifest always gives the same bytes.
  std::string ToJson() const;

  ResourceType resourceType() const override { return ResourceType::Any; }

 private:
  Bundles bundles_;
};

// True for a name that can stand as a file in a folder: not empty, no "/" or "\", not "." or "..".
bool IsPlainFileName(std::string_view name);

}  // namespace engine
