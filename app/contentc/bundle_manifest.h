// The root bundle of the path-based family (aa/AssetBundles in the package): its entry
// "AssetBundleManifest" (engine/content/asset_bundle_manifest.h) names, for each bundle name the
// packed assets' paths give (GenerateAssetBundleName: "Assets/Res/UI/Bg.png" is res_ui.pkg), the
// bundle file of the group that holds them and every bundle name it needs: the folders of the
// textures its sprite atlases draw on, and theirs in turn.
#pragma once

#include <vector>

#include "app/contentc/bundle_packer.h"
#include "app/contentc/output_folder.h"
#include "app/contentc/problems.h"
#include "app/contentc/source_tree.h"

namespace contentc {

// Stages aa/AssetBundles in `package`. A bundle name whose assets lie in two groups belongs to the
// first in layout order: a warning names each later group's first such asset, which the path-based
// family will not find. Throws BuildError when the file cannot be written.
void WriteBundleManifest(const std::vector<PackedBundle>& bundles, const std::vector<SourceAsset>& assets, OutputFolder& package,
                         Problems& problems);

}  // namespace contentc
