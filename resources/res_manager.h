// ResManager: the one object through which the client obtains content, and the bookkeeping that files
// every operation handle and keyed load record under an owner so that AUnload(owner) releases it all.
//
//   auto* res = Common::Utils::ResManager::Instance();
//   // asynchronous, record family: the callback gets the handle in a later frame (at once when the
//   // key's record is already loaded)
//   res->ALoadAsync("Assets/Configs/LuaMapFile.txt", this, [](const engine::OperationHandle& h) {
//     if (auto text = h.ResultAs<engine::TextAsset>()) Use(text->text());
//   });
//   // synchronous: done when it returns, filed under the key text; raises SyncLoadError on failure
//   std::shared_ptr<engine::TextAsset> main = res->ALoadSyncEx<engine::TextAsset>("Assets/Scripts/Main.txt");
//   res->AUnload("Assets/Scripts/Main.txt");
//   res->AUnload(this);                              // everything filed under this owner
//
// Handles are engine::OperationHandle (engine/content/operation_handle.h): IsValid, IsDone, Status,
// Result / ResultAs<T>() (TextAsset: text() and bytes()), Error, PercentComplete, OnCompleted.
// Owners are Common::Utils::Owner values (resources/owner.h): a text, an engine object, a host
// object, a shared object or a script table; Owner{} is "no owner".
//
// Keyed records (resources/keyed_asset_info.h) wait in WaitPool until OnUpdate starts them: at most
// kMaxStartsPerUpdate per call; the global scheduler calls OnUpdate once per frame.
//
// Main thread only; needs a current engine (the keyed content system belongs to it).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/singleton.h"
#include "engine/content/content_system.h"
#include "engine/content/material.h"
#include "engine/content/operation_handle.h"
#include "engine/content/resource_locator.h"
#include "engine/content/runtime_settings.h"
#include "engine/content/scene_instance.h"
#include "engine/content/sprite_atlas.h"
#include "engine/content/texture.h"
#include "engine/core/task.h"
#include "resources/asset_info.h"
#include "resources/keyed_asset_info.h"
#include "resources/keyed_assets_ex.h"
#include "resources/keyed_record_map.h"
#include "resources/owner.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Common::Utils {

class ResManager : public Common::Template::Singleton<ResManager> {
 public:
  static constexpr const char* kTypeName = "Common.Utils.ResManager";
  // The owner of owner-less instantiations.
  static constexpr const char* StrNoRefer = "NoRefer";
  // Record loads started per OnUpdate call.
  static constexpr int kMaxStartsPerUpdate = 100;

  using HandleCallback = std::function<void(const engine::OperationHandle&)>;
  using ObjectCallback = std::function<void(std::shared_ptr<engine::ContentObject>)>;
  using GameObjectCallback = std::function<void(engine::GameObject*)>;
  using AtlasCallback = std::function<void(std::shared_ptr<engine::SpriteAtlas>)>;
  using AssetBundleMapType = std::map<std::string, engine::ResourceLocationPtr>;
  using AssetBundleCrcMapType = std::map<std::string, std::uint32_t>;
  using RecordPtr = std::shared_ptr<KeyedAssetInfo>;

  // The template of the content cache folder: "{engine.PersistentDataPath}/<cache folder>/",
  // resolved like an internal id.
  static std::string KeyedAssetsCacheDataFolder();

  ResManager();
  ~ResManager() override;

  // ---- Lifecycle and bookkeeping ----

  // Made once by Instance(): creates _dicAssetInfo, the owner→handles map and the global list, and
  // subscribes OnAltasRequested to late-bound sprite-atlas requests.
  void Init() override;
  // Empties the wait pool only: queued records stay in the key map, not started.
  void Reset();
  // Starts waiting records in pool order, at most kMaxStartsPerUpdate per call.
  void OnUpdate();
  // Files a handle under the owner (absent owner: the global list). Entries are not de-duplicated.
  void CreateReference(const engine::OperationHandle& handle, const Owner& refer);
  // Files a record under the owner and raises its count; nothing when either is absent.
  void CreateReference(const RecordPtr& record, const Owner& refer);
  // Appends the record to the wait pool; true. The key is not used.
  bool PushKeyedAssetInfo(const std::string& key, const RecordPtr& record);
  // Releases one handle (it stays in its lists; later passes skip it as invalid).
  void Release(const engine::OperationHandle& handle);
  // Releases everything filed under the owner: records (count lowered, released at 0 when done,
  // key forgotten at 0), then handles. An owner with nothing filed is ignored.
  void AUnload(const Owner& refer);
  // Releases every filed handle (owners' and global); records, key map and pool stay.
  void AUnloadAll();
  // Forgets content nothing references any more.
  void AUnloadUnused();

  // ---- Asynchronous loads ----

  // Loads the key's asset (any type); the handle is filed under refer. Empty path: an empty handle,
  // nothing filed.
  engine::OperationHandle ALoadAsync(const std::string& path, const Owner& refer);
  // Record family, LoadAsset: `action` gets the record's handle. Empty path: nothing happens.
  void ALoadAsync(const std::string& path, const Owner& refer, HandleCallback action);
  // Record family, LoadInstantiate: `action` gets the instantiation handle (result: the new object).
  void AInstantiateAsync(const std::string& path, const Owner& refer, HandleCallback action);
  // As LuaAPI_AInstantiateObjectSync.
  void AInstantiateObjectAsync(const std::string& path, ObjectCallback action);
  void LuaAPI_ALoadSync(const std::string& path, const Owner& refer, HandleCallback action);
  void LuaAPI_AInstantiateSync(const std::string& path, const Owner& refer, HandleCallback action);
  // Record family, LoadAssetInstantiate, filed under "NoRefer": `action` gets a fresh plain copy.
  void LuaAPI_AInstantiateObjectSync(const std::string& path, ObjectCallback action);
  void LuaAPI_AInstantiateObjectASync(const std::string& path, const Owner& refer, ObjectCallback action);

  // ---- Frame-stepped tasks (the caller starts them, e.g. on CoroutineController) ----

  // Loads, files the handle under refer, waits; then `action` gets the asset (nullptr if it failed).
  engine::Task ALoadSync(std::string path, ObjectCallback action, Owner refer);
  // The same with a tracked instantiation; `action` gets the new object (nullptr if it failed).
  engine::Task AInstantiateSync(std::string path, GameObjectCallback action, Owner refer);
  // Loads (not filed), waits; `action` gets a plain copy (nullptr when the load failed); the load
  // is released at once.
  engine::Task AInstantiateObjectSync(std::string path, ObjectCallback action);
  // A LoadAsset record request for the atlas key, filed under the atlas name; ends a frame later.
  engine::Task PreloadSpriteAltas(std::string altasName);

  // ---- Synchronous loads (raise Common::Extend::SyncLoadError) ----

  // The asset, done within the call; filed under the key text on success. nullptr when the key has
  // no location of that type.
  template <typename T>
  typename engine::OperationResultOf<T>::Type ALoadSyncEx(const std::string& key) {
    return Common::Extend::KeyedAssetsEx::LoadAsset<T>(key, TrackUnderKey());
  }
  // The done handle, filed under refer always (an empty handle when the key has no location of
  // that type).
  template <typename T>
  engine::TypedOperationHandle<T> ALoadSyncEx(const std::string& path, const Owner& refer) {
    engine::TypedOperationHandle<T> handle = Common::Extend::KeyedAssetsEx::LoadAsset<T>(path);
    CreateReference(handle, refer);
    return handle;
  }
  // Untyped forms of the two above (type Any: the location's own type).
  std::shared_ptr<engine::ContentObject> ALoadSyncEx(const std::string& key, engine::ResourceType type);
  engine::OperationHandle ALoadSyncEx(const std::string& path, engine::ResourceType type, const Owner& refer);
  // A tracked instantiation done within the call; filed under the key text on success. nullptr when
  // the key has no object-template location.
  engine::GameObject* AInstantiateSyncEx(const std::string& key, engine::Transform* parent = nullptr,
                                         bool instantiateInWorldSpace = false);
  engine::TypedOperationHandle<engine::SpriteAtlas> LuaAPI_LoadSpriteAltasSync(const std::string& path, const Owner& refer);
  engine::TypedOperationHandle<engine::Material> LuaAPI_LoadMaterialSync(const std::string& path, const Owner& refer);
  engine::TypedOperationHandle<engine::Texture> LuaAPI_LoadTextureSync(const std::string& path, const Owner& refer);

  // ---- Scenes (never filed; the holder releases them) ----

  engine::TypedOperationHandle<engine::SceneInstance> ALoadSceneAsync(const std::string& path,
                                                                      engine::SceneLoadMode loadMode = engine::SceneLoadMode::Single,
                                                                      bool activateOnLoad = true, int priority = 100);
  engine::OperationHandle UnloadSceneAsync(const engine::OperationHandle& handle, bool autoReleaseHandle = true);

  // ---- Sprite atlases ----

  // "Assets/Res/SpriteAltas/<name>.spriteatlas"
  static std::string AltasKey(const std::string& altasName);
  // The engine's late-bound atlas request: logs, then LoadSpriteAltas.
  void OnAltasRequested(const std::string& altasName, AtlasCallback action);
  // Sync: ALoadSyncEx(key) and `action` at once (raises on failure). Otherwise a LoadAsset record
  // request filed under the bare name; `action` gets the atlas (nullptr if it is not one) later.
  void LoadSpriteAltas(AtlasCallback action, const std::string& altasName);

  // ---- Catalogs and content updates ----
  // Operations returning a handle file it under refer (absent: the global list) and, with a cb,
  // call cb with the same untyped handle when the operation completes (a later frame).

  // Initialises the content system from its runtime settings. Result: the first catalog's locator.
  engine::OperationHandle AutoUpdateInitializeAsync(const Owner& refer, HandleCallback cb = {});
  // Reads <runtime path>/settings.json. Result: engine::RuntimeSettings.
  engine::OperationHandle ALoadRuntimeData(const Owner& refer, HandleCallback cb = {});
  // The first catalog location's internal id with ".hash" → ".json", resolved; none without one.
  std::optional<std::string> AGetRemoteCatalogUrl(const engine::RuntimeSettings* runTimeData) const;
  // KeyedAssetsCacheDataFolder() + the URL's file name, resolved. Empty (with an error line) when
  // the file name would leave the cache folder (empty, ".", "..", a backslash).
  std::string AGetCachedCatalogUrl(const std::string& urlRemoteCatalog) const;
  // Fetches the URL with ".json" → ".hash". Result: engine::TextAsset (the remote hash text).
  engine::OperationHandle CheckCatalog(const std::string& urlRemoteCatalog, const Owner& refer, HandleCallback cb = {});
  // Removes every loaded catalog, then loads the one at cachePath. Result: its location map.
  engine::OperationHandle UpdateCatalogs(const std::string& cachePath, const Owner& refer, HandleCallback cb = {});
  // Builds the bundle map once (from catalogText when given, else from the first loaded location
  // map) and returns it; later calls return the same map. Throws std::runtime_error when
  // catalogText is not a catalog (the map then stays empty for the run).
  const AssetBundleMapType& GetAssetBundleMap(const std::optional<std::string>& catalogText = std::nullopt);
  const AssetBundleMapType& AssetBundleMap() { return GetAssetBundleMap(); }
  const AssetBundleCrcMapType& AssetBundleCrcMap() const { return m_assetBundleCrcMap; }
  // The bundle locations still to download (into keyList, each stable name once), and one "Update
  // Res" key depending on exactly those. `locations` may be null (keyList stays empty).
  std::vector<engine::ContentKey> CullAndConvertValidKeyList(const std::vector<engine::ResourceLocationMap::Entry>* locations,
                                                             std::vector<engine::ResourceLocationPtr>& keyList);
  engine::OperationHandle GetDownloadSizeAsync(const std::vector<engine::ContentKey>& keys, const Owner& refer, HandleCallback cb = {});
  engine::OperationHandle DownloadDependenciesAsync(const std::vector<engine::ContentKey>& keys, const Owner& refer,
                                                    HandleCallback cb = {});
  engine::OperationHandle ClearDependencyCacheAsync(const std::vector<engine::ContentKey>& keys, const Owner& refer,
                                                    HandleCallback cb);
  // Files nothing; the handle is released by the content system once it completes.
  engine::OperationHandle ClearDependencyCacheAsync(const std::vector<engine::ResourceLocationPtr>& keyList);

  // ---- Built-in and bundle path ----
  // Records by path that are never released (resources/asset_info.h): a path without "Resources/"
  // is asked of the asset bundle manager, then of the built-in resources; a path with it loads the
  // built-in resource named by the path without it. The task forms run on CoroutineController.

  using ProgressCallback = std::function<void(float)>;

  // Finds or makes the path's record and raises its RefCount. Empty path: the error line
  // "[GetAssetInfo Error]null _path name!!!", `loaded` gets nullptr, none.
  AssetInfo* GetAssetInfo(const std::string& path, const AssetInfo::Loaded& loaded = {});
  // The record's asset, loaded now (nullptr when found nowhere); `info` receives the record.
  std::shared_ptr<engine::ContentObject> Load(const std::string& path, AssetInfo** info = nullptr);
  // The record's GetCoroutineObject / GetAsyncObject task: `loaded` gets the asset or nullptr (at
  // once from LoadAsync when the record holds its asset).
  void LoadCoroutine(const std::string& path, const AssetInfo::Loaded& loaded, AssetInfo** info = nullptr);
  void LoadAsync(const std::string& path, const AssetInfo::Loaded& loaded, const ProgressCallback& progress = {},
                 AssetInfo** info = nullptr);
  // Instantiate(Load(path)).
  std::shared_ptr<engine::ContentObject> LoadInstantiate(const std::string& path);
  void LoadCoroutineInstantiate(const std::string& path, const AssetInfo::Loaded& loaded);
  void LoadAsyncInstantiate(const std::string& path, const AssetInfo::Loaded& loaded, const ProgressCallback& progress = {});
  // A plain copy of obj, handed to `loaded` and returned. An absent obj logs "Error: null
  // Instantiate _obj", a copy that cannot be made "Error: null Instantiate _retObj"; both nullptr.
  std::shared_ptr<engine::ContentObject> Instantiate(const std::shared_ptr<engine::ContentObject>& obj,
                                                     const AssetInfo::Loaded& loaded = {});

  // ---- Fields ----

  bool Sync = true;
  std::unordered_map<std::string, std::unique_ptr<AssetInfo>> _dicAssetInfo;
  std::unordered_map<Owner, std::vector<engine::OperationHandle>, OwnerHash> m_dictObjectAssets;
  std::vector<engine::OperationHandle> m_listGlobalAssets;
  std::optional<AssetBundleMapType> m_assetBundleMap;
  AssetBundleCrcMapType m_assetBundleCrcMap;
  std::unordered_map<Owner, std::vector<RecordPtr>, OwnerHash> m_dictReferAssetInfo;
  KeyedRecordMap m_dictKeyedAssetInfo;
  std::deque<RecordPtr> WaitPool;

 private:
  // One record-family request (find or make, callback, type, file, deliver or queue).
  void RequestRecord(const std::string& path, const Owner& refer, KeyedAssetLoadType type, KeyedAssetInfo::Callback cb);
  // The trackHandle of synchronous loads: files the handle under the key text.
  Common::Extend::KeyedAssetsEx::TrackHandle TrackUnderKey();
  // Files a catalog operation's handle and attaches cb.
  engine::OperationHandle FileAndNotify(const engine::OperationHandle& handle, const Owner& refer, HandleCallback cb);

  int atlas_subscription_ = 0;
  // An emptied owner entry of m_dictReferAssetInfo kept for the next owner filed, so filing and
  // unloading owners again and again allocates nothing.
  decltype(m_dictReferAssetInfo)::node_type spare_records_;
};

}  // namespace Common::Utils
