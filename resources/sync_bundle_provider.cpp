// SyncBundleProvider: bundles opened inside the provide call from the package or the content cache.
#include "resources/sync_bundle_provider.h"

#include <stdexcept>
#include <system_error>

#include "base/game_define.h"
#include "engine/content/bundle_cache.h"
#include "engine/content/bundle_request_options.h"
#include "engine/content/content_paths.h"
#include "engine/content/content_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "resources/bundle_names.h"

namespace Common::Extend {

namespace {
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool OnAndroid() { return engine::Engine::HasCurrent() && engine::Engine::Current().application().platform == "Android"; }

// The bundle in the file at `path`, confined to the package and the content cache; nullptr when the
// path is refused, there is no file, or it does not open (a CRC mismatch among them: logged). A
// bundle whose whole-file CRC is checked here needs no per-entry consistency scan on opening.
std::shared_ptr<engine::AssetBundle> OpenConfined(const engine::ProvideHandle& handle, const std::string& path, std::uint32_t crc) {
  engine::Result<std::filesystem::path> file = handle.System().ResolveReadableFile(path);
  if (!file) {
    engine::LogError("Refused bundle path {0}: {1}", path, file.message());
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*file, ec)) return nullptr;
  engine::Result<std::shared_ptr<engine::AssetBundle>> bundle = engine::AssetBundle::LoadFromFile(
      *file, crc, crc != 0 ? engine::ZipArchive::OpenCheck::Directory : engine::ZipArchive::OpenCheck::Consistency);
  if (!bundle) {
    engine::LogError("Bundle {0} was not opened: {1}", path, bundle.message());
    return nullptr;
  }
  return *std::move(bundle);
}
}  // namespace

SyncBundleProvider::SyncBundleProvider()
    : engine::AssetBundleProvider(kSyncBundleProviderId),
      CachedPath(Game::GameDefine::ASSET_CACHED_PATH()),
      LocalPath(engine::ContentSystem::Instance().RuntimePath()) {}

void SyncBundleProvider::Provide(const engine::ProvideHandle& provideHandle) {
  auto resource = std::make_shared<SyncAssetBundleResource>(*this);
  resource->Start(provideHandle);
}

void SyncBundleProvider::Release(const engine::ResourceLocationPtr& location, const std::shared_ptr<engine::ContentObject>& asset) {
  if (!location) throw std::invalid_argument("location");
  if (!asset) {
    engine::LogWarning("Releasing null asset bundle from location {0}.  This is an indication that the bundle failed to load.",
                       location->ToString());
    return;
  }
  if (auto resource = std::dynamic_pointer_cast<SyncAssetBundleResource>(asset)) {
    resource->Unload();
  } else {
    engine::AssetBundleProvider::Release(location, asset);
  }
}

void SyncBundleProvider::SyncAssetBundleResource::Start(const engine::ProvideHandle& provideHandle) {
  const std::string path = provideHandle.InternalId();
  const engine::ResourceLocation& location = provideHandle.Location();
  const engine::BundleRequestOptions* options = engine::BundleOptionsOf(location);
  const std::uint32_t crc = options ? options->crc : 0;

  if (!engine::IsWebRequestPath(path) || (OnAndroid() && StartsWith(path, "jar:"))) {
    bundle_ = OpenConfined(provideHandle, path, crc);
    // A download-manager file that fails leaves its record, so the next update fetches it again.
    if (!bundle_) provideHandle.System().ReportDamagedFile(path);
  } else {
    std::optional<engine::Hash128> version = options ? options->CacheVersion() : std::nullopt;
    if (options && version) {
      const engine::BundleCache cache(provider_->CachedPath);
      if (options->useCrcForCachedBundle || cache.Has(options->bundleName, *version)) {
        const std::filesystem::path cached = cache.Path(options->bundleName, *version);
        if (!cached.empty()) bundle_ = OpenConfined(provideHandle, cached.string(), crc);
      }
    }
    if (!bundle_) {
      const std::string stable = StableBundleName(location.PrimaryKey(), options ? options->hash : std::string());
      bundle_ = OpenConfined(provideHandle, provider_->LocalPath + "/" + stable, 0);
    }
  }
  if (!bundle_) engine::LogError("the bundle failed {0}", path);
  const bool loaded = bundle_ != nullptr;
  provideHandle.Complete(shared_from_this(), loaded, loaded ? std::string() : "the bundle failed " + path);
}

void SyncBundleProvider::SyncAssetBundleResource::Unload() {
  if (bundle_) bundle_->Unload();
  bundle_.reset();
}

}  // namespace Common::Extend
