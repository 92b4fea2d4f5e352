// A whole build: layout, assets by group, bundles, catalogs, settings, copies.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "app/contentc/build_error.h"
#include "app/contentc/path_rules.h"
#include "app/contentc/bundle_manifest.h"
#include "app/contentc/bundle_packer.h"
#include "app/contentc/contentc.h"
#include "app/contentc/group_index.h"
#include "app/contentc/layout.h"
#include "app/contentc/ordered_parallel.h"
#include "app/contentc/output_folder.h"
#include "app/contentc/pack_all.h"
#include "app/contentc/source_checks.h"
#include "app/contentc/source_tree.h"
#include "app/contentc/stale_bundles.h"
#include "app/contentc/tree_walk.h"
#include "boot/register_components.h"
#include "engine/content/content_catalog.h"
#include "engine/content/provider_ids.h"
#include "engine/content/runtime_settings.h"

namespace contentc {

namespace {

// The source's extras, which are copied, not packed.
struct Extras {
  // Paths already joined to the source folder, except layout, which may have been given
  // separately. Build leaves all four out of the asset scan.
  std::filesystem::path layout, version_record, builtin, build_settings;
};

Extras FindExtras(const BuildRequest& request, const Layout& layout, const std::filesystem::path& layout_file) {
  Extras extras{layout_file, request.source / layout.version_record, request.source / layout.builtin,
                request.source / layout.build_settings};
  std::error_code ec;
  // With the error code form, a path that cannot be examined gives false instead of throwing, so
  // it is reported just like a missing one.
  if (!std::filesystem::is_regular_file(extras.version_record, ec)) throw BuildError(extras.version_record.string(), "no such file (the layout's \"version_record\")");
  if (!std::filesystem::is_directory(extras.builtin, ec)) throw BuildError(extras.builtin.string(), "no such folder (the layout's \"builtin\")");
  if (!std::filesystem::is_regular_file(extras.build_settings, ec)) throw BuildError(extras.build_settings.string(), "no such file (the layout's \"build_settings\")");
  // ReadLayout has judged these names only as text; here the paths are checked against the source
  // tree once they are known to exist. The layout file is not in the list, so it may lie
  // elsewhere.
  for (const auto& named : {extras.version_record, extras.builtin, extras.build_settings}) RequireInsideTree(named, request.source);
  return extras;
}

// Each asset's group; every key must be matched by exactly one group.
GroupMembers AssignGroups(const Layout& layout, const std::vector<SourceAsset>& assets, Problems& problems) {
  const GroupIndex index(layout.groups);
  GroupMembers members(layout.groups.size());
  // Indices are added in rising order, so each group keeps its assets in scan order. A bad key is
  // recorded and the loop goes on, so one run reports every key with no group or with two; Build
  // stops before using the incomplete lists.
  for (std::uint32_t i = 0; i < assets.size(); ++i) {
    const SourceAsset& asset = assets[i];
    const std::vector<std::size_t> matched = index.Matching(asset.key, 2);  // a second one is already an error
    if (matched.empty()) {
      problems.Error(asset.file.string(), "the key " + asset.key + " matches no group's \"include\"");
    } else if (matched.size() > 1) {
      problems.Error(asset.file.string(), "the key " + asset.key + " matches the groups '" + layout.groups[matched[0]].bundle + "' and '" +
                                              layout.groups[matched[1]].bundle + "'; a key belongs to one group");
    } else {
      members[matched[0]].push_back(i);
    }
  }
  return members;
}

// The catalog entries of one bundle: the bundle itself, then its assets.
void AddEntries(const PackedBundle& bundle, engine::ContentCatalogData& catalog) {
  engine::CatalogEntry entry;
  entry.key = bundle.CatalogKey();
  // The braces hold the name of a property, not a path: a remote bundle is addressed from the
  // server's base and a local one from the runtime path.
  entry.internalId = "{" + std::string(bundle.remote ? kRemoteBaseProperty : engine::kRuntimePathProperty) + "}/" + bundle.BundleName();
  entry.provider = engine::kAssetBundleProviderId;
  entry.type = engine::ResourceType::AssetBundle;
  engine::BundleRequestOptions options;
  options.hash = bundle.hash;
  options.crc = bundle.crc;
  options.bundleName = bundle.BundleName();
  options.bundleSize = static_cast<std::int64_t>(bundle.size);
  entry.bundle = options;
  catalog.entries.push_back(entry);
  for (const std::string& key : bundle.keys) {
    // An asset's internal id is its own key, and its only dependency is the bundle's catalog key.
    // That must be the same CatalogKey() the bundle's entry was given above, or the asset would
    // point at an entry that does not exist.
    catalog.entries.push_back({key, key, engine::kBundledAssetProviderId, engine::ResourceTypeForKey(key), {bundle.CatalogKey()}, std::nullopt});
  }
}

engine::ContentCatalogData MakeCatalog(const std::vector<PackedBundle>& bundles, const std::string& locator, const std::string& version,
                                       bool remote_too) {
  engine::ContentCatalogData catalog;
  catalog.locatorId = locator;
  catalog.version = version;
  for (const PackedBundle& bundle : bundles) {
    // The package's catalog is made with remote_too false and lists only local bundles; the
    // server's lists both kinds.
    if (remote_too || !bundle.remote) AddEntries(bundle, catalog);
  }
  // Sorting by key makes the order of distinct keys independent of the order of the groups in the
  // layout. Entries with equal keys keep the order in which they were added.
  std::stable_sort(catalog.entries.begin(), catalog.entries.end(),
                   [](const engine::CatalogEntry& a, const engine::CatalogEntry& b) { return a.key < b.key; });
  return catalog;
}

// Every check of the source before anything is packed: JSON assets and built-in templates, scripts,
// and the files the client opens before any script.
void CheckSource(const Extras& extras, const std::vector<SourceAsset>& assets, const std::vector<TreeFile>& builtin_files, Problems& problems) {
  // Findings are gathered in problems and do not end the loop, so one run shows the faults of many
  // files. A script goes through both checks.
  for (const SourceAsset& asset : assets) {
    CheckJsonAsset(asset.key, asset.file, problems);
    if (IsScriptKey(asset.key)) CheckScript(asset.file, problems);
  }
  for (const TreeFile& file : builtin_files) CheckJsonAsset(file.relative, file.file, problems);
  CheckGameFiles({extras.build_settings, extras.builtin, builtin_files, assets}, problems);
}

// Prints what has been gathered and gives the exit code, so callers return at once and the
// problems are not printed twice.
int Failed(const Problems& problems, std::ostream& err) {
  problems.Print(err);
  return 1;
}

// The output folders, and where each group with members has its bundle.
struct Outputs {
  // Both folders are complete before the constructor's body runs. If a Target() call there throws,
  // their destructors still run and remove the folders they made that are empty.
  OutputFolder package, server;
  std::vector<std::filesystem::path> targets;

  Outputs(const BuildRequest& request, const Layout& layout, const GroupMembers& members)
      : package(request.package), server(request.server), targets(layout.groups.size()) {
    for (std::size_t g = 0; g < layout.groups.size(); ++g) {
      const Group& group = layout.groups[g];
      // Targets are indexed by group: a remote group "scripts" gets "scripts.bundle" in the server
      // folder, a local "text" gets "aa/text.bundle" in the package. A group without members keeps
      // an empty path, which PackAll never uses because it skips that group.
      if (!members[g].empty()) targets[g] = (group.remote ? server : package).Target((group.remote ? "" : "aa/") + group.bundle + ".bundle");
    }
  }
};

// Works in stages: check the request and layout, scan and check the source, pack into staged
// files, write the catalogs and copies, then commit. Gathered problems end it with 1, while a
// fault that leaves nothing to go on with is thrown as BuildError for RunBuild to print.
int Build(const BuildRequest& request, std::ostream& out, std::ostream& err) {
  const std::filesystem::path layout_file = request.layout.empty() ? request.source / "content.json" : request.layout;
  std::error_code ec;
  if (!std::filesystem::is_directory(request.source, ec)) throw BuildError(request.source.string(), "no such folder (the content source tree)");
  Layout layout = ReadLayout(layout_file);
  // A version in the request wins over the layout's. Either way it must pass IsPlainName below,
  // since it becomes part of file names such as "catalog_1.0.0.json".
  const std::string version = request.version.empty() ? layout.version : request.version;
  if (version.empty()) throw BuildError(layout_file.string(), "\"version\" is missing (or give --version)");
  if (!IsPlainName(version)) throw BuildError(layout_file.string(), "the version '" + version + "' may hold only letters, digits, '.', '_' and '-'");
  for (const auto& folder : {request.package, request.server}) {
    // Both paths are normalised before they are compared, and this comes before Outputs, which
    // would already create the folders.
    if (Within(Normal(folder), Normal(request.source))) {
      throw BuildError(folder.string(), "refused: an output folder inside the source tree would be packed by the next build");
    }
  }
  Extras extras = FindExtras(request, layout, layout_file);

  std::vector<SourceAsset> assets =
      ScanSourceTree(request.source, {extras.layout, extras.version_record, extras.builtin, extras.build_settings});
  const std::vector<TreeFile> builtin_files = WalkTree(extras.builtin, request.source, {});
  Problems problems;
  const GroupMembers members = AssignGroups(layout, assets, problems);
  CheckSource(extras, assets, builtin_files, problems);
  // Errors in the source end the build here, before any output folder is created.
  if (problems.HasErrors()) return Failed(problems, err);

  // The bundles are packed straight into temporary files of the output folders, put in place once
  // the whole build has found no error. Folders that cannot be written fail the build only after
  // the packing problems, as writing them afterwards would.
  std::optional<Outputs> outputs;
  std::optional<BuildError> unwritable;
  try {
    outputs.emplace(request, layout, members);
  } catch (const BuildError& e) {
    unwritable = e;
  }
  // Without outputs the target list is empty, and PackAll then only reads and checks the assets,
  // so their problems are still found.
  PackedBundles packed = PackAll(layout, layout_file, assets, members, outputs ? std::move(outputs->targets) : std::vector<std::filesystem::path>{},
                                 WorkerThreads(request.jobs), problems, err);
  if (problems.HasErrors()) return Failed(problems, err);
  // From here on outputs holds a value: emplace either filled it or left its error in unwritable.
  // The uses of outputs below depend on this line.
  if (unwritable) throw *unwritable;
  const std::vector<PackedBundle>& bundles = packed.bundles;
  OutputFolder& package = outputs->package;
  OutputFolder& server = outputs->server;
  // The names are kept apart by side. A group switched from local to remote is therefore missing
  // from local_names, although its bundle from an earlier build may still be in "aa".
  std::set<std::string> local_names, remote_names;
  for (std::size_t i = 0; i < bundles.size(); ++i) {
    (bundles[i].remote ? server : package).Stage(std::move(packed.files[i]));
    (bundles[i].remote ? remote_names : local_names).insert(bundles[i].BundleName());
  }
  WriteBundleManifest(bundles, assets, package, problems);

  // Each catalog goes to its file as it is written (with thousands of bundles its text is megabytes),
  // and its hash file is the MD5 of that file.
  auto write_catalog = [&bundles, &version](OutputFolder& folder, const std::string& name, const std::string& id, bool remote) {
    const FileDigest digest = folder.WriteStreamed(name, [&](const std::function<void(std::string_view)>& out) {
      MakeCatalog(bundles, id, version, remote).WriteJson(out);
    });
    return digest.md5;
  };
  engine::RuntimeSettings settings;
  settings.contentVersion = version;
  // The file name must stay the same as that of the hash written to the server below: version
  // 1.0.0 gives "catalog_1.0.0.hash" in both places.
  settings.AddCatalog("RemoteCatalogHash", "{" + std::string(kRemoteBaseProperty) + "}/catalog_" + version + ".hash", engine::kFileDataProviderId,
                      engine::ResourceType::TextAsset);
  settings.AddCatalog("BuiltinCatalog", "{" + std::string(engine::kRuntimePathProperty) + "}/catalog.json", engine::kFileDataProviderId,
                      engine::ResourceType::ContentCatalog);

  package.Write("aa/catalog.hash", write_catalog(package, "aa/catalog.json", "builtin_" + version, false));
  package.Write("aa/settings.json", settings.ToJson());
  package.CopyFile(extras.version_record, "aa/version.txt");
  // The copies go under fixed names in the package, here "Resources/", whatever the layout calls
  // their sources.
  for (const TreeFile& file : builtin_files) package.CopyFile(file.file, "Resources/" + file.relative);
  package.CopyFile(extras.build_settings, "build_settings.json");
  // The argument is evaluated before Write() runs, so the catalog is staged before its hash.
  // Commit() keeps the staging order, so a new hash does not appear before the catalog it
  // describes.
  server.Write("catalog_" + version + ".hash", write_catalog(server, "catalog_" + version + ".json", "catalog_" + version, true));
  server.CopyFile(extras.version_record, "version.txt");

  package.Commit();  // the package's bundles, then its catalog: a client never sees a catalog before its bundles
  server.Commit();
  // Runs after both commits, so leftovers of earlier builds are looked at only when the new
  // bundles and catalogs are in place.
  HandleStaleBundles(request.package / "aa", local_names, request.prune, err, problems);
  HandleStaleBundles(request.server, remote_names, request.prune, err, problems);
  problems.Print(err);
  // An error recorded this late still gives exit code 1, although the new files are already in
  // place.
  if (problems.HasErrors()) return 1;

  std::size_t asset_count = 0;
  for (const PackedBundle& b : bundles) asset_count += b.keys.size();
  out << "contentc: built version " << version << ": " << bundles.size() << (bundles.size() == 1 ? " bundle, " : " bundles, ")
      << asset_count << (asset_count == 1 ? " asset, " : " assets, ") << builtin_files.size() << " built-in files; package "
      << request.package.string() << ", server " << request.server.string() << "\n";
  return 0;
}

}  // namespace

int RunBuild(const BuildRequest& request, std::ostream& out, std::ostream& err) {
  Game::RegisterFrameworkComponents();  // templates are checked against the types the client knows
  try {
    // When a BuildError gets here, the locals of Build are gone: files not yet put in place have
    // been dropped and new folders that stayed empty removed. Other kinds of exception pass
    // through to the caller.
    return Build(request, out, err);
  } catch (const BuildError& e) {
    err << "contentc: error: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace contentc
