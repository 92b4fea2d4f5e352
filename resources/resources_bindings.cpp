// Script surface of resources: Common.Utils.ResManager.
//
// Owners cross as owner_stack.h says (a table by identity, a host object, a text, or nil).
// Callbacks are script functions: handle callbacks get an engine.OperationHandle, object callbacks
// the loaded (or copied) content object, instantiation callbacks the new engine.GameObject; a
// callback's error is logged and never interrupts the manager's bookkeeping.
//
// Script-side shapes that differ from the host's:
//   ALoadAsync(path, refer)            returns the handle; with a function as third argument it is
//                                      the record form and returns nothing (a nil function is the
//                                      handle form)
//   ALoadSync, AInstantiateSync, AInstantiateObjectSync, PreloadSpriteAltas
//                                      frame-stepped tasks: started at once on CoroutineController;
//                                      they return nothing and report through their callback
//   ALoadSceneAsync(path, loadMode, activateOnLoad, priority)
//                                      loadMode 0 single (default), 1 additive; activateOnLoad
//                                      defaults to true and priority to 100
//   CullAndConvertValidKeyList(locationMap, keyList)
//                                      returns the keys and the locations still to download; a
//                                      keyList table, when given, gets the locations appended
//   ClearDependencyCacheAsync(keys)    with neither owner nor callback and only locations as keys:
//                                      the form that files nothing; otherwise (keys, refer, cb)
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/coroutine_controller.h"
#include "engine/content/runtime_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"
#include "resources/res_manager.h"
#include "resources/resources_bindings.h"
#include "engine/lua/bindings/content_bindings.h"
#include "resources/owner_stack.h"

namespace Common::Utils {

using engine::lua::bindings::ContentValue;
using engine::lua::bindings::RegisterContentTypes;
using engine::lua::bindings::ScriptOperationHandle;

namespace {

using Handle = ScriptOperationHandle;
using HandlePtr = std::shared_ptr<ScriptOperationHandle>;
using Keys = std::vector<engine::ContentKey>;
using Locations = std::vector<engine::ResourceLocationPtr>;

// Exposes ResManager to scripts as Common.Utils.ResManager and adapts script arguments to the host
// calls. Registration makes the content types known first, then builds one class whose members are
// bound directly where the shapes agree, and through a lambda or one of the helpers here where
// they differ. These adapters fill in absent arguments, narrow content objects to the type the
// host needs, choose between overloads and start the frame-stepped tasks. The helpers keep no
// state of their own; whatever outlasts a call lives in the manager or in a started task.
void Run(engine::Task task) { CoroutineController::StartGlobalTask(std::move(task)); }

// Maps the script's number to the engine's enum by explicit cases, so an unknown value such as 2
// raises an error that names it instead of being cast to a mode that does not exist.
engine::SceneLoadMode SceneModeOf(std::optional<int> mode) {
  // The test for an absent mode stands first because reading an empty optional would be undefined.
  if (!mode || *mode == 0) return engine::SceneLoadMode::Single;
  if (*mode == 1) return engine::SceneLoadMode::Additive;
  throw std::runtime_error("ALoadSceneAsync: loadMode is 0 (single) or 1 (additive), got " + std::to_string(*mode));
}

// Turns the host's out-parameter into a second result: the locations are gathered in a local
// vector and returned beside the keys. A table passed by the script is extended as well, so the
// same locations can reach it in two ways.
std::tuple<Keys, Locations> CullKeys(ResManager& r, const engine::ContentObject* locationMap,
                                     std::optional<engine::lua::LuaTableRef> keyList) {
  // dynamic_cast gives null both for a null pointer and for an object of another type. The test
  // below therefore looks at both pointers: nil from the script goes on as "no map", while a wrong
  // object raises.
  auto* map = dynamic_cast<const engine::ResourceLocationMap*>(locationMap);
  if (locationMap != nullptr && map == nullptr) {
    throw std::runtime_error("CullAndConvertValidKeyList: a location map (a catalog's result) expected");
  }
  Locations found;
  // The call fills found by reference, so found may be read only after it returns. An absent map
  // is passed on as nullptr rather than as an empty map.
  Keys keys = r.CullAndConvertValidKeyList(map ? &map->Locations() : nullptr, found);
  if (keyList && *keyList) {
    // The length is read once before the loop, so the table's own growth does not shift the target
    // index. Script arrays start at 1: with 3 entries present and 2 locations found, the loop
    // writes indices 4 and 5 and leaves 1 to 3 as they were.
    const auto start = static_cast<lua_Integer>(keyList->Length());
    for (size_t i = 0; i < found.size(); ++i) keyList->Set(start + static_cast<lua_Integer>(i) + 1, found[i]);
  }
  // Both vectors are moved out only now, because the loop above still copies its elements from
  // found.
  return {std::move(keys), std::move(found)};
}

// Chooses between the host's two overloads. The one for locations takes neither owner nor
// callback, so it is used only when both are absent and the list consists of locations alone; a
// call that misses one of these conditions goes to the overload for general keys.
engine::OperationHandle ClearCache(ResManager& r, const Keys& keys, const Owner& refer, ResManager::HandleCallback cb) {
  // An empty list has to start as false, since the loop would not run and could not correct it.
  // Two locations keep the flag true; a location followed by a text key turns it false, and no
  // later location sets it back.
  bool onlyLocations = !keys.empty();
  Locations locations;
  for (const auto& key : keys) {
    // The loop does not stop at the first key of another kind. The partial list it leaves is then
    // unused, because the call below passes the untouched keys instead.
    if (const auto* location = std::get_if<engine::ResourceLocationPtr>(&key)) locations.push_back(*location);
    else onlyLocations = false;
  }
  // An owner or a callback forces the general form even when the list holds only locations, as
  // this overload has no place for either. The callback is tested here before the next line moves
  // it away.
  if (!refer && !cb && onlyLocations) return r.ClearDependencyCacheAsync(locations);
  return r.ClearDependencyCacheAsync(keys, refer, std::move(cb));
}

}  // namespace

// Path parameters typed Opt may be absent and become an empty path through value_or, so the
// manager receives a string in either case. Parameters typed std::string have no such fallback in
// these lambdas.
void RegisterResourcesApi(engine::lua::Registry& registry) {
  RegisterContentTypes(registry);
  using Opt = std::optional<std::string>;
  // The class is built in one chained expression in which a Doc follows the member it describes,
  // so a new member and its Doc belong in the chain as a pair. The static_cast on CreateReference
  // fixes the signature to the one that takes a handle and an Owner.
  registry.Class<ResManager>("Common.Utils.ResManager")
      .StaticGetter("Instance", [] { return ResManager::Instance(); })
      .Doc("the resource manager, made on first use")
      .Property("Sync", &ResManager::Sync)
      .Doc("true (default): the engine's late sprite-atlas requests load within the call; "
           "false: through a record request")
      .Getter("AssetBundleMap", [](ResManager& r) { return r.AssetBundleMap(); })
      .Doc("stable bundle name to catalog location, as GetAssetBundleMap() builds it once from the first loaded "
           "catalog")
      .Getter("AssetBundleCrcMap", [](const ResManager& r) { return r.AssetBundleCrcMap(); })
      .Doc("bundle name to CRC-32; nothing in this build fills it, so it is always empty")
      // Bookkeeping
      .Method("Reset", &ResManager::Reset)
      .Doc("empties the record wait pool: queued requests are not started and their callbacks wait for a new request")
      .Method("OnUpdate", &ResManager::OnUpdate)
      .Doc("starts up to 100 queued record loads; the global scheduler already calls it once a frame")
      .Method("CreateReference",
              static_cast<void (ResManager::*)(const engine::OperationHandle&, const Owner&)>(&ResManager::CreateReference))
      .Doc("files the handle under the owner (nil: the global list) so that AUnload releases it; no de-duplication")
      .Method("Release", &ResManager::Release)
      .Doc("releases the handle (every copy turns invalid); it stays in its owner's list")
      .Method("AUnload", &ResManager::AUnload)
      .Doc("releases everything filed under the owner (its records' counts drop, freed at 0, and its handles); "
           "unknown owners are ignored")
      .Method("AUnloadAll", &ResManager::AUnloadAll)
      .Doc("releases every filed handle of every owner and of the global list; records and queued requests stay")
      .Method("AUnloadUnused", &ResManager::AUnloadUnused)
      .Doc("lets the content system forget shared operations nothing holds any more")
      // Asynchronous loads
      .Method("ALoadAsync",
              [](ResManager& r, const Opt& path, const Owner& refer, ResManager::HandleCallback action) -> HandlePtr {
                // The two host forms give different results, so the lambda names HandlePtr as its
                // return type. This form wraps the handle for the script; the record form ends
                // with nullptr, and its handle reaches the script only through the callback.
                if (!action) return Handle::Of(r.ALoadAsync(path.value_or(""), refer));
                r.ALoadAsync(path.value_or(""), refer, std::move(action));
                return nullptr;
              })
      .Doc("starts a load filed under owner and returns its handle; "
           "with fn: a record request, fn(handle) when loaded, returns nil")
      .Method("AInstantiateAsync",
              [](ResManager& r, const Opt& path, const Owner& refer, ResManager::HandleCallback action) {
                // A nil path turns into the empty text here, so the manager treats both alike.
                r.AInstantiateAsync(path.value_or(""), refer, std::move(action));
              })
      .Doc("record request instantiating the template: fn(handle) with the new object as Result; "
           "nothing for an empty path")
      .Method("AInstantiateObjectAsync",
              [](ResManager& r, const Opt& path, ResManager::ObjectCallback action) {
                r.AInstantiateObjectAsync(path.value_or(""), std::move(action));
              })
      .Doc("as LuaAPI_AInstantiateObjectSync: fn gets a fresh plain copy of the asset (nil when it failed)")
      .Method("LuaAPI_ALoadSync",
              [](ResManager& r, const Opt& path, const Owner& refer, ResManager::HandleCallback action) {
                // The callback can run before this call returns, namely when the key's record is
                // already loaded. A script must therefore set up whatever its callback uses before
                // it makes the request.
                r.LuaAPI_ALoadSync(path.value_or(""), refer, std::move(action));
              })
      .Doc("record request for the key's asset: fn(handle) in a later frame, "
           "or at once when the key's record is loaded")
      .Method("LuaAPI_AInstantiateSync",
              [](ResManager& r, const Opt& path, const Owner& refer, ResManager::HandleCallback action) {
                r.LuaAPI_AInstantiateSync(path.value_or(""), refer, std::move(action));
              })
      .Doc("record request instantiating the template: fn(handle) with the new object, at once when already done")
      .Method("LuaAPI_AInstantiateObjectSync",
              [](ResManager& r, const Opt& path, ResManager::ObjectCallback action) {
                // There is no owner argument, so a script cannot choose where this request is
                // filed or unload it apart from others under the same name.
                // LuaAPI_AInstantiateObjectASync is the form that takes an owner.
                r.LuaAPI_AInstantiateObjectSync(path.value_or(""), std::move(action));
              })
      .Doc("record request filed under \"NoRefer\": fn gets a fresh plain copy of the asset (nil when it failed)")
      .Method("LuaAPI_AInstantiateObjectASync",
              [](ResManager& r, const Opt& path, const Owner& refer, ResManager::ObjectCallback action) {
                r.LuaAPI_AInstantiateObjectASync(path.value_or(""), refer, std::move(action));
              })
      .Doc("record request filed under owner: fn gets a fresh plain copy of the asset (nil when it failed)")
      // Frame-stepped tasks, started on CoroutineController
      .Method("ALoadSync",
              [](ResManager& r, const Opt& path, ResManager::ObjectCallback action, const Owner& refer) {
                // The argument order is path, callback, owner, whereas LuaAPI_ALoadSync takes
                // path, owner, callback. The task copies path and refer into its own parameters,
                // so it does not depend on the script call's arguments once it is waiting.
                Run(r.ALoadSync(path.value_or(""), std::move(action), refer));
              })
      .Doc("frame-stepped task: loads, files the handle under owner, then fn(asset, or nil when it failed)")
      .Method("AInstantiateSync",
              [](ResManager& r, const Opt& path, ResManager::GameObjectCallback action, const Owner& refer) {
                // The script gets no handle back from this call, so the owner is its means of
                // letting go of the instantiation: AUnload with the same owner releases the
                // handle.
                Run(r.AInstantiateSync(path.value_or(""), std::move(action), refer));
              })
      .Doc("frame-stepped task: tracked instantiation filed under the owner; "
           "fn(new engine.GameObject, or nil when it failed)")
      .Method("AInstantiateObjectSync",
              [](ResManager& r, const Opt& path, ResManager::ObjectCallback action) {
                // The task calls the manager's Release after its wait, so the manager must still
                // exist when the load ends, which can be frames after this call returned. No owner
                // is needed, because the handle is not filed.
                Run(r.AInstantiateObjectSync(path.value_or(""), std::move(action)));
              })
      .Doc("frame-stepped task: loads, then fn(a plain copy, or nil when it failed); the load is released at once")
      .Method("PreloadSpriteAltas", [](ResManager& r, const std::string& altasName) { Run(r.PreloadSpriteAltas(altasName)); })
      .Doc("record request for Assets/Res/SpriteAltas/<name>.spriteatlas, filed under the name")
      // Synchronous loads (their errors become script errors)
      .Method("AInstantiateSyncEx",
              [](ResManager& r, const std::string& key, engine::Transform* parent, bool instantiateInWorldSpace) {
                // Nothing is caught here: an exception from the host leaves the lambda and becomes
                // the script error.
                return r.AInstantiateSyncEx(key, parent, instantiateInWorldSpace);
              })
      .Doc("instantiates under parent within the call, filed under the key; nil when no template has the key; "
           "a failure raises")
      .Method("LuaAPI_LoadSpriteAltasSync", &ResManager::LuaAPI_LoadSpriteAltasSync)
      .Doc("loads the sprite atlas within the call; the done handle is filed under owner (empty when no atlas has the "
           "key)")
      .Method("LuaAPI_LoadMaterialSync", &ResManager::LuaAPI_LoadMaterialSync)
      .Doc("loads the material within the call; the done handle is filed under owner (empty when no material has the "
           "key)")
      .Method("LuaAPI_LoadTextureSync", &ResManager::LuaAPI_LoadTextureSync)
      .Doc("loads the texture within the call; the done handle is filed under owner (empty when no texture has the "
           "key)")
      // Scenes
      .Method("ALoadSceneAsync",
              [](ResManager& r, const std::string& path, std::optional<int> loadMode, std::optional<bool> activateOnLoad,
                 std::optional<int> priority) {
                // SceneModeOf runs while the arguments are being built, so a bad mode raises
                // before a scene load is started. value_or looks at whether a value is present,
                // not at whether it is true: a given false or a priority of 0 is kept, and only an
                // absent one becomes true or 100.
                return r.ALoadSceneAsync(path, SceneModeOf(loadMode), activateOnLoad.value_or(true), priority.value_or(100));
              })
      .Doc("loads a scene (mode 0 single, 1 additive; activate false keeps it inactive); "
           "not filed: releasing unloads it")
      .Method("UnloadSceneAsync",
              [](ResManager& r, const engine::OperationHandle& handle, std::optional<bool> autoReleaseHandle) {
                // The handle is released by default, so a script that wants to look at it after
                // the unload has to pass false and release it itself.
                return r.UnloadSceneAsync(handle, autoReleaseHandle.value_or(true));
              })
      .Doc("destroys a loaded scene's objects at once, releasing its handle unless autoRelease is false; "
           "fails for other handles")
      // Catalogs and content updates
      .Method("AutoUpdateInitializeAsync", &ResManager::AutoUpdateInitializeAsync)
      .Doc("initialises the content system from settings.json and its catalogs; Result is the first catalog's locator")
      .Method("ALoadRuntimeData", &ResManager::ALoadRuntimeData)
      .Doc("reads <runtime path>/settings.json; Result is the runtime settings object; cb(handle) when done")
      .Method("AGetRemoteCatalogUrl",
              [](const ResManager& r, const engine::ContentObject* runTimeData) {
                // Scripts hold the settings as a general content object, which is narrowed here.
                // An object of another type becomes null and so takes the same path as nil, unlike
                // in CullKeys, where a wrong object raises.
                return r.AGetRemoteCatalogUrl(dynamic_cast<const engine::RuntimeSettings*>(runTimeData));
              })
      .Doc("the settings' first catalog address with \".hash\" made \".json\", resolved; "
           "nil without one or for other objects")
      .Method("AGetCachedCatalogUrl", &ResManager::AGetCachedCatalogUrl)
      .Doc("the content cache folder's path for the URL's file name; "
           "\"\" with an error line when the name would leave the folder")
      .Method("CheckCatalog", &ResManager::CheckCatalog)
      .Doc("fetches the URL with \".json\" made \".hash\"; Result is an engine.TextAsset of the remote hash; "
           "cb(handle) when done")
      .Method("UpdateCatalogs", &ResManager::UpdateCatalogs)
      .Doc("drops every loaded catalog, then loads the one at cachePath; Result is its location map; "
           "cb(handle) when done")
      .Method("GetAssetBundleMap",
              [](ResManager& r, const Opt& catalogText) { return r.GetAssetBundleMap(catalogText); })
      .Doc("stable bundle name to location, built once from catalogText or the first catalog; "
           "a bad text raises, the map stays empty")
      .Method("CullAndConvertValidKeyList", &CullKeys)
      .Doc("the \"Update Res\" key and the bundle locations still to download; appended to keyList when given")
      .Method("GetDownloadSizeAsync", &ResManager::GetDownloadSizeAsync)
      .Doc("Result is the number of bytes the keys' bundles still need to download; done at once, cb in a later frame")
      .Method("DownloadDependenciesAsync", &ResManager::DownloadDependenciesAsync)
      .Doc("fetches the keys' bundles not cached yet (CRC-checked); "
           "fails naming the first failure once the rest finished")
      .Method("ClearDependencyCacheAsync", &ClearCache)
      .Doc("removes the cached versions of the keys' bundles, Result true when all went; "
           "locations only, no owner or cb: not filed")
      // Built-in and bundle path
      .Method("Load", [](ResManager& r, const std::string& path) { return ContentValue(r.Load(path)); })
      .Doc("the path's asset now: from its bundle (paths without \"Resources/\"), else from the built-in resources; nil when found nowhere")
      .Method("LoadCoroutine",
              [](ResManager& r, const std::string& path, ResManager::ObjectCallback loaded) {
                // Unlike the frame-stepped tasks above, this is called without Run, so the manager
                // itself sees to the later frame.
                r.LoadCoroutine(path, std::move(loaded));
              })
      .Doc("loads the path's asset as Load does, fn(asset or nil) a frame later")
      .Method("LoadAsync",
              [](ResManager& r, const std::string& path, ResManager::ObjectCallback loaded,
                 ResManager::ProgressCallback progress) { r.LoadAsync(path, std::move(loaded), progress); })
      .Doc("loads the path's asset over frames (its bundle with its dependencies, else the built-in resources); "
           "progress(0..1) each frame, then fn(asset or nil); fn at once when the record holds its asset")
      .Method("LoadInstantiate",
              [](ResManager& r, const std::string& path) { return ContentValue(r.LoadInstantiate(path)); })
      .Doc("a plain copy of Load(path); nil with an error line when there is no asset");
}

}  // namespace Common::Utils
