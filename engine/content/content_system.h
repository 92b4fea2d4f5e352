// The keyed content system: content addressed by key, loaded through catalogs, locations, providers
// and operation handles.
//
//   auto& content = engine::ContentSystem::Instance();
//   content.SetRuntimeProperty("Game.GameDefine.ASSETS_CDN_URL", "https://cdn.example.com/game");
//   co_await engine::WaitFor(content.InitializeAsync());      // settings.json + the built-in catalog
//   auto text = content.LoadAssetAsync<engine::TextAsset>("Assets/Res/Text/English.txt");
//   ... text.Result()->text() ...
//   content.Release(text);
//
// Pieces (each in its own header):
//   runtime settings  engine/content/runtime_settings.h  ("settings.json" in RuntimePath())
//   catalogs          engine/content/content_catalog.h   (JSON → ResourceLocationMap)
//   locations         engine/content/resource_location.h, bundle_request_options.h
//   locators          engine/content/resource_locator.h, source_tree_locator.h
//   providers         engine/content/resource_provider.h, engine/content/providers/*.h
//   handles           engine/content/operation_handle.h
//   catalog updates   engine/content/catalog_updates.h   (which server keeps a loaded catalog current)
//
// Resolving a location (TransformInternalId): the internal-id transform hook, when installed, maps
// the location to a text (else its internal id is taken as it stands); then every "{name}" whose name
// is a runtime property is replaced by the property's value (ResolveInternalId). Built-in properties:
// "engine.ContentRuntimePath" (RuntimePath()) and "engine.PersistentDataPath" (the application's
// persistent data directory); properties set with SetRuntimeProperty take precedence. Unknown
// placeholders stay as written.
//
// Where providers read from: "https://" URLs through the web layer ("http://" is refused: content
// carries scripts and travels over authenticated transport only), and files inside the readable
// roots — the package folder, the default bundle cache's root and folders added with
// AddReadableRoot; relative paths are taken under RuntimePath(); any path with a ".." segment is
// refused (ConfineContentPath).
//
// Loads: a load resolves a key through the locators (the first locator that knows the key wins, and
// its first location that answers the type), loads the location's dependencies, then asks the
// location's provider. Loads of one location for one type share one operation while it lives (for
// providers that share, see ResourceProvider::SharesOperations); a failed operation is not shared
// with later loads. Every load gives a new acquisition to release.
//
// Development (MountSourceTree): a content source folder served as it stands — every file a key,
// read by the source-tree provider inside the load call, without settings, catalogs or bundles
// (engine/content/source_tree_locator.h). Its locator comes before every catalog's.
//
// Timing: when every provider of a chain completes inside its Provide call (package and cached
// bundles, assets in bundles, package files), the handle is done when the load call returns.
// Otherwise (web downloads) it becomes done in step 2 of a later frame. Completion callbacks always
// run in step 2 of a later frame. Main thread only; needs a current engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/content/content_catalog.h"
#include "engine/content/operation_handle.h"
#include "engine/content/provider_ids.h"
#include "engine/content/resource_locator.h"
#include "engine/content/resource_provider.h"
#include "engine/content/runtime_settings.h"
#include "engine/content/scene_instance.h"
#include "engine/content/source_tree_locator.h"
#include "engine/core/engine_services.h"

namespace engine {

class Transform;

// A key text, or a location to use as it stands.
using ContentKey = std::variant<std::string, ResourceLocationPtr>;

enum class SceneLoadMode { Single, Additive };

// The resource type a typed load asks for.
template <typename T>
constexpr ResourceType ResourceTypeOf() {
  if constexpr (std::is_same_v<T, GameObject>) {
    return ResourceType::ObjectTemplate;
  } else if constexpr (requires { T::kType; }) {
    return T::kType;
  } else {
    return ResourceType::Any;
  }
}

class ContentSystem {
 public:
  using InternalIdTransform = std::function<std::string(const ResourceLocation&)>;

  // The current engine's content system, made on first use and destroyed with that engine (so the
  // next engine starts with no locators, properties, transform or extra providers). Handles of a
  // content system that is gone stay readable and releasable.
  static ContentSystem& Instance();
  static constexpr ServiceStage kServiceStage = ServiceStage::Content;

  // A content system with the built-in providers. Most code uses Instance().
  ContentSystem();
  ~ContentSystem();
  ContentSystem(const ContentSystem&) = delete;
  ContentSystem& operator=(const ContentSystem&) = delete;

  // ---- Paths, runtime properties, internal ids ----

  // <package root>/aa (ContentRuntimePath()).
  std::string RuntimePath() const;
  void SetRuntimeProperty(const std::string& name, std::string value);
  void RemoveRuntimeProperty(const std::string& name);
  // A property's value, built-ins included; none when it has none.
  std::optional<std::string> RuntimeProperty(const std::string& name) const;
  // Replaces "{name}" placeholders by property values (see the header comment); one pass, so values
  // are not resolved again.
  std::string ResolveInternalId(std::string_view id) const;
  // Installs the internal-id transform hook (an empty function removes it).
  void SetInternalIdTransform(InternalIdTransform transform) { transform_ = std::move(transform); }
  const InternalIdTransform& InternalIdTransformFunc() const { return transform_; }
  // The address providers open for a location: the hook's text (or the internal id), resolved.
  std::string TransformInternalId(const ResourceLocation& location) const;
  // Told when a bundle file that a transform pointed at fails to load (unreadable, damaged, wrong
  // CRC). A hook that owns the file forgets it and returns true: the location is then transformed
  // again, and a bundle provider fetches the new address in the same load.
  using DamagedFileHook = std::function<bool(const std::string& path)>;
  void SetDamagedFileHook(DamagedFileHook hook) { damaged_file_hook_ = std::move(hook); }
  bool ReportDamagedFile(const std::string& path) const { return damaged_file_hook_ && damaged_file_hook_(path); }

  // Another folder whose files providers may read (the download manager's cache, say).
  void AddReadableRoot(std::filesystem::path root);
  std::vector<std::filesystem::path> ReadableRoots() const;
  // The file a non-URL address names, when providers may read it (ConfineContentPath over the
  // readable roots, relative paths under RuntimePath()); refused_path with the reason otherwise.
  Result<std::filesystem::path> ResolveReadableFile(std::string_view path) const;

  // ---- Providers ----

  // Adds a provider to the list; a later provider with the same id as an earlier one is never asked.
  void AddProvider(std::shared_ptr<ResourceProvider> provider);
  // The first provider with that id, or nullptr.
  std::shared_ptr<ResourceProvider> GetProvider(const std::string& providerId) const;
  const std::vector<std::shared_ptr<ResourceProvider>>& ResourceProviders() const { return providers_; }

  // ---- Locators ----

  void AddResourceLocator(std::shared_ptr<ResourceLocator> locator);
  // False when it was not loaded. Removing the mounted source tree's locator unmounts the tree.
  bool RemoveResourceLocator(const std::shared_ptr<ResourceLocator>& locator);
  // Removes every loaded locator (catalog): keys resolve through nothing until another loads. A
  // mounted source tree stays: it is the content, not a catalog.
  void ClearResourceLocators();
  // Puts `replacement` in the place of the loaded `locator` (keys it knows keep their precedence).
  // False, changing nothing, when `locator` is not loaded, is the mounted source tree's or
  // `replacement` is null.
  bool ReplaceResourceLocator(const std::shared_ptr<ResourceLocator>& locator, std::shared_ptr<ResourceLocator> replacement);
  // The loaded locators, in load order.
  const std::vector<std::shared_ptr<ResourceLocator>>& ResourceLocators() const { return locators_; }
  // The locations of the first locator that knows the key for that type; empty when none does.
  std::vector<ResourceLocationPtr> Locate(const std::string& key, ResourceType type = ResourceType::Any) const;

  // ---- Development: a content source tree ----

  // Serves the content source tree at `root`: its locator (SourceTreeLocator over root, with
  // `excluded` — paths relative to the root that are not content, such as the layout file, version
  // record, build settings and built-in folder) goes before every other locator, replacing a tree
  // mounted before. False, with an error line, when root is not a folder (nothing changes then).
  bool MountSourceTree(const std::filesystem::path& root, const std::vector<std::filesystem::path>& excluded = {});
  // Whether a source tree is mounted: its files are the content, so there is nothing to update or
  // download (the update launcher skips its content update then).
  bool ServesSourceTree() const { return source_tree_ != nullptr; }
  // The mounted tree's locator (nullptr when none is mounted).
  const std::shared_ptr<SourceTreeLocator>& SourceTree() const { return source_tree_; }

  // ---- Initialisation and catalogs ----

  // Reads RuntimePath()/settings.json (runtime settings) and loads every entry of type ContentCatalog
  // it lists, adding each as a locator. Result: the first catalog's locator. Fails when the
  // settings or a catalog cannot be read. With a source tree mounted it reads nothing (the tree is
  // the content): done at once and successful, result the tree's locator, runtimeSettings() stays
  // nullptr. A second call while the first is held gives another acquisition of the same operation;
  // a call after a successful one is done at once with the same result and loads nothing again.
  TypedOperationHandle<ResourceLocator> InitializeAsync();
  // The runtime settings read by initialisation (nullptr before it succeeded).
  const std::shared_ptr<RuntimeSettings>& runtimeSettings() const { return settings_; }
  // Loads the catalog at a path or HTTPS URL (read afresh every time) and, when it loads, adds its
  // locator. With autoRelease the handle is released once its completion callbacks have run.
  TypedOperationHandle<ResourceLocator> LoadContentCatalogAsync(const std::string& path, bool autoRelease = false);

  // ---- Catalog updates (engine/content/catalog_updates.h: which catalogs a server keeps current) ----

  // The locator ids of the loaded catalogs whose server holds a newer version, in locator order,
  // each once. For every loaded catalog the runtime settings tie to a remote hash location, the
  // server's hash is fetched through the file provider (HTTPS only; each hash location once) and
  // compared with the hash of the bytes the catalog was loaded from (ResourceLocator::Origin).
  // Completes in a later frame. Fails, naming the address, when a hash cannot be fetched or is not
  // an MD5 hash. Succeeds with an empty list when no catalog is tied (no runtime settings, only a
  // source tree, catalogs the settings do not name). With autoReleaseHandle the handle is released
  // once its completion callbacks have run (read the result in a callback or a task's await).
  TypedOperationHandle<std::vector<std::string>> CheckForCatalogUpdates(bool autoReleaseHandle = true);
  // Fetches the server's catalog of every loaded catalog with one of `locatorIds` (the remote
  // catalog of its update source) and puts each new locator in the place of the old one. Result:
  // the new locators, in the order of the ids (repeats dropped). All or nothing: when an id names
  // no loaded catalog tied to a server (done at once), or a catalog cannot be fetched or parsed, it
  // fails and every old locator stays. An empty list succeeds at once with none. autoReleaseHandle
  // as above.
  TypedOperationHandle<std::vector<std::shared_ptr<ResourceLocator>>> UpdateCatalogs(std::vector<std::string> locatorIds,
                                                                                      bool autoReleaseHandle = true);

  // ---- Loads ----

  // Loads the key's content as `type` (Any: the location's own type). A key without a location
  // gives a handle that is done and failed ("No location found for key ...").
  OperationHandle LoadAssetAsync(const std::string& key, ResourceType type = ResourceType::Any);
  // Loads a location as it stands, also one built by the caller that no catalog lists ("provide at
  // an ad-hoc location"): its dependencies, then its provider.
  OperationHandle LoadAssetAsync(const ResourceLocationPtr& location, ResourceType type = ResourceType::Any);
  template <typename T>
  TypedOperationHandle<T> LoadAssetAsync(const ContentKey& key) {
    return LoadKey(key, ResourceTypeOf<T>()).template Convert<T>();
  }
  // Instantiates the object template at the key or location under `parent` (nullptr: a root of the
  // active scene). In world space, the template's placement is kept as a world placement under the
  // parent. Result: the new root object. Tracked: releasing the handle destroys the object.
  TypedOperationHandle<GameObject> InstantiateAsync(const ContentKey& key, Transform* parent = nullptr,
                                                    bool instantiateInWorldSpace = false, bool trackHandle = true);
  // Loads a scene asset: Single replaces the active scene (Engine::NewScene, then the template's tree
  // as its root), Additive adds the tree to the active scene. Without activateOnLoad the root stays
  // inactive until SceneInstance::Activate. `priority` is accepted and not used. Releasing the handle
  // unloads the scene.
  TypedOperationHandle<SceneInstance> LoadSceneAsync(const ContentKey& key, SceneLoadMode mode = SceneLoadMode::Single,
                                                     bool activateOnLoad = true, int priority = 100);
  // Destroys a loaded scene's objects (Single: every root object of that scene; Additive: the loaded
  // tree). Done at once; fails for a handle that is not a loaded scene. With autoReleaseHandle the
  // scene handle is released too.
  OperationHandle UnloadSceneAsync(const OperationHandle& sceneHandle, bool autoReleaseHandle = true);

  // ---- Downloads and the bundle cache ----

  // The bundle locations the keys need: each key's locations (texts: the first locator's, any type;
  // locations as given) with their dependencies, depth first, each once, keeping those whose data is
  // BundleRequestOptions.
  std::vector<ResourceLocationPtr> BundleDependencies(const std::vector<ContentKey>& keys) const;
  // Total bytes still to download for the keys: the sum of BundleRequestOptions::ComputeSize over
  // BundleDependencies(keys). Done at once.
  TypedOperationHandle<std::int64_t> GetDownloadSizeAsync(const std::vector<ContentKey>& keys);
  // Fetches every bundle of BundleDependencies(keys) whose size is not 0 into the default bundle
  // cache (CRC-checked; at most kMaxParallelDownloads at once, as many as the download manager;
  // cached by worker threads while the next ones arrive). Progress: bytes received of the total.
  // Succeeds when all arrived and are cached; fails (naming the first failure) when any did not,
  // after the rest finished. Done at once when nothing needs fetching.
  static constexpr int kMaxParallelDownloads = 5;
  OperationHandle DownloadDependenciesAsync(const std::vector<ContentKey>& keys, bool autoRelease = false);
  // Removes every cached version of each bundle of BundleDependencies(keys) from the default bundle
  // cache. Result: true when all were removed. Done at once.
  TypedOperationHandle<bool> ClearDependencyCacheAsync(const std::vector<ContentKey>& keys, bool autoRelease = false);

  // ---- Release ----

  // Releases one acquisition (see OperationHandle::Release). Releasing an invalid handle does nothing.
  void Release(const OperationHandle& handle) { handle.Release(); }
  // Forgets shared-operation entries whose operations are gone.
  void UnloadUnusedAssets();
  // Operations currently shared by location (for tests and diagnostics).
  std::size_t SharedOperationCount() const;

 private:
  struct SharedKey {
    std::int32_t hash;
    ResourceType type;
    bool operator==(const SharedKey&) const = default;
  };
  struct SharedKeyHash {
    std::size_t operator()(const SharedKey& k) const { return std::hash<std::int64_t>()((std::int64_t{k.hash} << 8) | static_cast<int>(k.type)); }
  };
  struct SharedEntry {
    std::string internalId;
    std::string primaryKey;
    std::weak_ptr<ContentOperation> operation;
  };

  OperationHandle LoadKey(const ContentKey& key, ResourceType type);
  // A new acquisition of the operation that provides `location` as `type`.
  std::shared_ptr<HandleToken> Provide(const ResourceLocationPtr& location, ResourceType type, int depth);
  std::shared_ptr<ContentOperation> FindShared(const ResourceLocation& location, SharedKey key) const;
  // The first location of a key (or the location itself); nullptr with *error otherwise.
  ResourceLocationPtr Resolve(const ContentKey& key, ResourceType type, std::string* error) const;
  // An acquisition of a new operation that ends at once.
  static std::shared_ptr<HandleToken> Finished(const std::string& name, std::shared_ptr<ContentObject> result, bool success,
                                               std::string error = {});
  static void AutoRelease(const OperationHandle& handle);

  std::map<std::string, std::string> properties_;
  InternalIdTransform transform_;
  DamagedFileHook damaged_file_hook_;
  std::vector<std::filesystem::path> extra_roots_;
  std::vector<std::shared_ptr<ResourceProvider>> providers_;
  std::vector<std::shared_ptr<ResourceLocator>> locators_;
  std::shared_ptr<SourceTreeLocator> source_tree_;
  std::unordered_map<SharedKey, std::vector<SharedEntry>, SharedKeyHash> shared_;
  std::shared_ptr<RuntimeSettings> settings_;
  std::weak_ptr<ContentOperation> initialization_;
  bool initialized_ = false;
  std::shared_ptr<ResourceLocator> initialized_locator_;
  // Continuations that outlive the system (a download finishing after its engine went) check this.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace engine
