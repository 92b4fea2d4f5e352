// Bundle loads from package files, the bundle cache and HTTPS.
#include "engine/content/providers/asset_bundle_provider.h"

#include "engine/content/asset_bundle.h"
#include "engine/content/bundle_file_check.h"
#include "engine/content/bundle_request_options.h"
#include "engine/content/content_paths.h"
#include "engine/content/content_system.h"
#include "engine/core/log.h"
#include "engine/web/download_handlers.h"
#include "engine/web/web_request.h"

namespace engine {

namespace {
// Opens a bundle from a local file, the cache or a download, and completes the request with it or
// with the failure. Provide settles readable files inside the call and passes web addresses to
// ProvideRemote, including the new address of a file that was dropped as damaged. ProvideRemote
// tries the cache before it downloads. Release unloads what was delivered.
void Finish(const ProvideHandle& handle, Result<std::shared_ptr<AssetBundle>> bundle) {
  if (bundle) {
    handle.Complete(std::make_shared<LoadedAssetBundle>(*std::move(bundle)), true);
  } else {
    handle.Complete(nullptr, bundle.status());
  }
}

// For "a/b.bundle" the last slash is at index 1, so the result is "b.bundle"; an address without a
// slash comes back whole.
std::string FileName(const std::string& address) {
  std::size_t cut = address.find_last_of('/');
  return cut == std::string::npos ? address : address.substr(cut + 1);
}

// The cached copy of this version, when it is there and sound.
std::shared_ptr<AssetBundle> FromCache(const std::string& name, const Hash128& version, std::uint32_t crc) {
  BundleCache& cache = BundleCache::Default();
  if (!cache.Has(name, version)) return nullptr;
  // Checked against its CRC once per version of the file, not at every open.
  Result<std::vector<std::uint8_t>> bytes = ReadCheckedBundleFile(cache.Path(name, version), crc, name);
  std::optional<std::shared_ptr<AssetBundle>> bundle;
  if (bytes) bundle = AssetBundle::LoadFromMemory(std::move(*bytes), 0, name);
  if (!bundle) {
    // Dropping the copy before returning nullptr sends the caller on to a download, which can then
    // store a fresh copy under the same name and version.
    cache.DropDamaged(name, version);
    return nullptr;
  }
  return *bundle;
}
}  // namespace

void AssetBundleProvider::Provide(const ProvideHandle& handle) {
  std::string address = handle.InternalId();
  const BundleRequestOptions* options = BundleOptionsOf(handle.Location());
  const std::uint32_t crc = options ? options->crc : 0;

  if (!IsWebRequestPath(address)) {
    Result<std::filesystem::path> path = handle.System().ResolveReadableFile(address);
    if (!path) {
      // Keeps the code of the refusal and only adds the address to its message.
      handle.Complete(nullptr, Status(path.code(), "Refused bundle path " + address + ": " + path.message()));
      return;
    }
    Result<std::shared_ptr<AssetBundle>> bundle = AssetBundle::LoadFromFile(*path, crc);
    // The damage report is made only when the load failed, because || stops at a good bundle. If
    // the report returns false, the original failure goes to the handle unchanged.
    if (bundle || !handle.System().ReportDamagedFile(address)) {
      Finish(handle, std::move(bundle));
      return;
    }
    const std::string& error = bundle.message();
    // The file's owner dropped it: wherever the location leads now (the server, usually).
    LogWarning("Bundle file {0} failed to load ({1}); loading {2} from its new address", address, error,
               handle.Location().PrimaryKey());
    // The same location is transformed a second time because its address can change once the file
    // is dropped. Only a web address is followed: another local path ends the request with the
    // first error, so there is no retry loop.
    address = handle.System().TransformInternalId(handle.Location());
    if (!IsWebRequestPath(address)) {
      handle.Complete(nullptr, false, "Bundle file " + address + " failed to load: " + error);
      return;
    }
  }
  ProvideRemote(handle, address);
}

void AssetBundleProvider::ProvideRemote(const ProvideHandle& handle, const std::string& address) {
  const BundleRequestOptions* options = BundleOptionsOf(handle.Location());
  const std::uint32_t crc = options ? options->crc : 0;
  const std::string name = options && !options->bundleName.empty() ? options->bundleName : FileName(address);
  if (!IsSecureUrl(address)) {
    handle.Complete(nullptr, false, "Refused to fetch " + address + ": content is fetched over HTTPS only");
    return;
  }

  std::optional<Hash128> version = options ? options->CacheVersion() : std::nullopt;
  // Without a version, a valid cache name or a cache root, the bundle is still downloaded but
  // neither looked up in the cache nor stored there.
  const bool cacheable = version && BundleCache::IsValidName(name) && !BundleCache::Default().root().empty();
  if (cacheable) {
    // This choice affects only the cached copy; the download below is given the location's own CRC
    // either way.
    const std::uint32_t cached_crc = options->useCrcForCachedBundle ? crc : 0;
    if (std::shared_ptr<AssetBundle> bundle = FromCache(name, *version, cached_crc)) {
      Finish(handle, std::move(bundle));
      return;
    }
  }
  auto request = std::make_shared<WebRequest>(address);
  if (cacheable) {
    request->SetDownloadHandler(std::make_unique<BundleDownload>(BundleCache::Default(), name, *version, crc));
  } else {
    request->SetDownloadHandler(std::make_unique<BundleDownload>(crc, name));
  }
  WebRequest* raw = request.get();
  // The captured handle refers to its operation weakly, so the operation can hold the request, and
  // the request this callback, without an ownership cycle.
  request->SetCompletion([handle, name](WebRequest& r) {
    if (r.IsNetworkError() || r.IsHttpError()) {
      handle.Complete(nullptr, Status(r.failure().code(), "Bundle download of " + r.url() + " failed: " + r.error()));
      return;
    }
    auto body = r.bytes();
    // The download handler checked the CRC already.
    Finish(handle, AssetBundle::LoadFromMemory(std::vector<std::uint8_t>(body.begin(), body.end()), 0, name));
  });
  // The raw pointer stays valid through the KeepAlive below, which ties the request to the
  // operation.
  handle.SetProgress([raw] { return raw->downloadProgress(); });
  handle.KeepAlive(request);
  raw->Send();
}

void AssetBundleProvider::Release(const ResourceLocationPtr& location, const std::shared_ptr<ContentObject>& result) {
  (void)location;
  // A failed load has a null result; the cast then gives null and nothing is unloaded.
  if (auto resource = std::dynamic_pointer_cast<AssetBundleResource>(result)) {
    if (auto bundle = resource->GetAssetBundle()) bundle->Unload();
  }
}

}  // namespace engine
