// The root manifest of the path-based family: bundle names, their files and their dependencies.
#include "app/contentc/bundle_manifest.h"

#include <fcntl.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include <rapidjson/document.h>

#include "app/contentc/build_error.h"
#include "app/contentc/zip_writer.h"
#include "engine/content/asset_bundle_manifest.h"
#include "engine/content/resource_type.h"
#include "engine/core/posix_file.h"
#include "engine/core/temp_files.h"
#include "resources/bundle_names.h"

namespace contentc {

namespace {

using Common::Extend::GenerateAssetBundleName;
using Needs = std::map<std::string, std::set<std::string>>;  // bundle name → names it needs directly

// The texture key of a sprite atlas; none when the file is no atlas (the packer reports that).
std::optional<std::string> AtlasTexture(const SourceAsset& atlas) {
  rapidjson::Document document;
  const std::string text = ReadSourceFile(atlas.file);
  document.Parse(text.data(), text.size());
  if (document.HasParseError() || !document.IsObject()) return std::nullopt;
  auto texture = document.FindMember("texture");
  if (texture == document.MemberEnd() || !texture->value.IsString()) return std::nullopt;
  return std::string(texture->value.GetString(), texture->value.GetStringLength());
}

const SourceAsset* FindAsset(const std::vector<SourceAsset>& assets, const std::string& key) {
  // A binary search, so `assets` must be sorted by key. lower_bound gives the first key not less
  // than the wanted one, and the equality test turns a near miss into null.
  auto at = std::lower_bound(assets.begin(), assets.end(), key, [](const SourceAsset& a, const std::string& k) { return a.key < k; });
  return at != assets.end() && at->key == key ? &*at : nullptr;
}

// Every name reachable from `name`, itself left out.
std::vector<std::string> AllNeeds(const Needs& needs, const std::string& name) {
  // A walk with `reached` as its visited set: a name is pushed only the first time it is met, so a
  // cycle ends. If a needs b, and b needs c and a, the result for a is b, c.
  std::set<std::string> reached;
  std::vector<std::string> pending{name};
  while (!pending.empty()) {
    // Taken out by value: pop_back destroys the element, and the pushes below may move the
    // vector's storage.
    const std::string next = std::move(pending.back());
    pending.pop_back();
    auto direct = needs.find(next);
    if (direct == needs.end()) continue;
    for (const std::string& needed : direct->second) {
      if (needed != name && reached.insert(needed).second) pending.push_back(needed);
    }
  }
  // The set's order makes the list sorted, whatever path the walk took.
  return std::vector<std::string>(reached.begin(), reached.end());
}

engine::AssetBundleManifest MakeManifest(const std::vector<PackedBundle>& bundles, const std::vector<SourceAsset>& assets,
                                         Problems& problems) {
  engine::AssetBundleManifest::Bundles entries;
  Needs needs;
  std::set<std::pair<std::string, std::string>> warned;  // (bundle name, group) already reported
  for (const PackedBundle& bundle : bundles) {
    for (const std::string& key : bundle.keys) {
      const std::string name = GenerateAssetBundleName(key);
      // try_emplace leaves an existing entry alone, so the first bundle to use a name keeps it. If
      // group ui holds Assets/Res/UI/Bg.png, res_ui.pkg stands for ui.bundle; an asset of that
      // same folder in a later group does not change this and leads to the warning.
      auto [entry, added] = entries.try_emplace(name, engine::AssetBundleManifest::Bundle{bundle.BundleName(), {}});
      if (!added && entry->second.file != bundle.BundleName()) {
        // One warning for each pair of name and group, given at the first key that meets the
        // conflict. FindAsset's result is used untested here and below, so `assets` must hold
        // every packed key.
        if (warned.emplace(name, bundle.stable).second) {
          problems.Warning(FindAsset(assets, key)->file.string(),
                           "its folder's bundle name " + name + " belongs to " + entry->second.file + ", so the asset bundle manager looks for " +
                               key + " there and not in " + bundle.BundleName());
        }
        // An asset that cannot be found under this name adds no dependencies to it either.
        continue;
      }
      if (engine::ResourceTypeForKey(key) != engine::ResourceType::SpriteAtlas) continue;
      std::optional<std::string> texture = AtlasTexture(*FindAsset(assets, key));
      // A texture in the atlas's own folder has the same bundle name and adds nothing; a bundle is
      // not listed as needing itself.
      if (texture && GenerateAssetBundleName(*texture) != name) needs[name].insert(GenerateAssetBundleName(*texture));
    }
  }
  // Has to wait until the loop is done: what a name needs indirectly may have been recorded by a
  // later bundle.
  for (auto& [name, entry] : entries) entry.dependencies = AllNeeds(needs, name);
  return engine::AssetBundleManifest(std::move(entries));
}

// Removes a file when it goes out of scope.
struct RemovedAtEnd {
  std::filesystem::path file;
  ~RemovedAtEnd() {
    // The error_code overload keeps the destructor from throwing while another exception unwinds;
    // a file that was never created is no error for it.
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
};

}  // namespace

void WriteBundleManifest(const std::vector<PackedBundle>& bundles, const std::vector<SourceAsset>& assets, OutputFolder& package,
                         Problems& problems) {
  const std::string json = MakeManifest(bundles, assets, problems).ToJson();
  const std::filesystem::path target = package.Target(std::string("aa/") + engine::AssetBundleManifest::kRootBundleName);
  // The archive is written from files: the manifest text waits in a temporary one beside it.
  RemovedAtEnd text{engine::TempPathBeside(target)};
  std::error_code ec;
  {
    // Each step runs only if the one before it succeeded, so ec keeps the first failure. The inner
    // block ends the descriptor's life before the archive reads the file.
    engine::posix::Fd out = engine::posix::Open(text.file, O_WRONLY | O_CREAT | O_EXCL, ec);
    if (!ec) ec = engine::posix::WriteFd(out.get(), std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
    // Closed by hand because a failed write may only show at close, and the destructor could not
    // report it.
    if (!ec) ec = out.Close();
  }
  // Names the target, since the temporary file means nothing to the user and is gone once this
  // unwinds.
  if (ec) throw BuildError(target.string(), "cannot be written: " + ec.message());
  auto bundle = std::make_unique<StagedFile>(target);
  try {
    WriteZip({{engine::AssetBundleManifest::kAssetName, text.file}}, bundle->fd());
  } catch (const std::runtime_error& e) {
    throw BuildError(target.string(), std::string("the root bundle cannot be packed: ") + e.what());
  }
  // Finish comes before Stage: the file is flushed and closed first, then its ownership passes to
  // the package, which publishes it.
  bundle->Finish();
  package.Stage(std::move(bundle));
}

}  // namespace contentc
