// The current engine's content system, its properties, internal ids, providers and locators.
#include "engine/content/content_system.h"

#include <algorithm>

#include "engine/content/bundle_cache.h"
#include "engine/content/content_paths.h"
#include "engine/content/package_files.h"
#include "engine/content/providers/asset_bundle_provider.h"
#include "engine/content/providers/bundled_asset_provider.h"
#include "engine/content/providers/file_data_provider.h"
#include "engine/content/providers/source_tree_provider.h"
#include "engine/content/runtime_path.h"
#include "engine/core/engine.h"

namespace engine {

ContentSystem& ContentSystem::Instance() { return Engine::Current().services().Get<ContentSystem>(); }

// GetProvider returns the first match, so these four take precedence over any provider added later
// with the same id.
ContentSystem::ContentSystem() {
  AddProvider(std::make_shared<BundledAssetProvider>());
  AddProvider(std::make_shared<AssetBundleProvider>());
  AddProvider(std::make_shared<FileDataProvider>());
  AddProvider(std::make_shared<SourceTreeProvider>());
}

ContentSystem::~ContentSystem() = default;

// Empty without an engine; ConfineContentPath then refuses relative paths because they have no
// base folder.
std::string ContentSystem::RuntimePath() const { return Engine::HasCurrent() ? ContentRuntimePath() : std::string(); }

void ContentSystem::SetRuntimeProperty(const std::string& name, std::string value) { properties_[name] = std::move(value); }

void ContentSystem::RemoveRuntimeProperty(const std::string& name) { properties_.erase(name); }

std::optional<std::string> ContentSystem::RuntimeProperty(const std::string& name) const {
  auto it = properties_.find(name);
  // Set properties are looked up first, so one named like a built-in hides it until
  // RemoveRuntimeProperty uncovers the built-in again.
  if (it != properties_.end()) return it->second;
  if (name == kRuntimePathProperty) return RuntimePath();
  if (name == kPersistentDataProperty && Engine::HasCurrent()) return Engine::Current().application().persistentDataPath;
  return std::nullopt;
}

// Copies the text between placeholders and looks up each name once. With A set to "cdn" and B
// unknown, "{A}/x/{B}.txt" gives "cdn", then "/x/", then "{B}" as written, and the tail ".txt" is
// added after the loop: "cdn/x/{B}.txt".
std::string ContentSystem::ResolveInternalId(std::string_view id) const {
  std::string out;
  out.reserve(id.size());
  std::size_t pos = 0;
  while (pos < id.size()) {
    std::size_t open = id.find('{', pos);
    // A missing "{" passes its npos on to close, so the single test below ends the loop for both a
    // missing "{" and an unclosed one. The search takes the nearest "}": "{a{b}" asks for a
    // property named "a{b".
    std::size_t close = open == std::string_view::npos ? open : id.find('}', open + 1);
    if (close == std::string_view::npos) break;
    out.append(id.substr(pos, open - pos));
    std::optional<std::string> value = RuntimeProperty(std::string(id.substr(open + 1, close - open - 1)));
    out.append(value ? std::string_view(*value) : id.substr(open, close - open + 1));
    pos = close + 1;
  }
  out.append(id.substr(pos));
  return out;
}

// The hook's text goes through placeholder replacement too, so a hook may return "{name}" parts.
std::string ContentSystem::TransformInternalId(const ResourceLocation& location) const {
  return ResolveInternalId(transform_ ? transform_(location) : location.InternalId());
}

void ContentSystem::AddReadableRoot(std::filesystem::path root) { extra_roots_.push_back(std::move(root)); }

// Built afresh on each call, so it follows the current engine and later AddReadableRoot calls.
// Folders with an empty path are left out; without an engine only the added roots remain.
std::vector<std::filesystem::path> ContentSystem::ReadableRoots() const {
  std::vector<std::filesystem::path> roots;
  if (Engine::HasCurrent()) {
    if (!Engine::Current().packageFiles().root().empty()) roots.push_back(Engine::Current().packageFiles().root());
    if (!BundleCache::Default().root().empty()) roots.push_back(BundleCache::Default().root());
  }
  roots.insert(roots.end(), extra_roots_.begin(), extra_roots_.end());
  return roots;
}

Result<std::filesystem::path> ContentSystem::ResolveReadableFile(std::string_view path) const {
  return ConfineContentPath(path, RuntimePath(), ReadableRoots());
}

void ContentSystem::AddProvider(std::shared_ptr<ResourceProvider> provider) {
  if (provider) providers_.push_back(std::move(provider));
}

std::shared_ptr<ResourceProvider> ContentSystem::GetProvider(const std::string& providerId) const {
  for (const auto& provider : providers_) {
    if (provider->ProviderId() == providerId) return provider;
  }
  return nullptr;
}

void ContentSystem::AddResourceLocator(std::shared_ptr<ResourceLocator> locator) {
  if (locator) locators_.push_back(std::move(locator));
}

bool ContentSystem::RemoveResourceLocator(const std::shared_ptr<ResourceLocator>& locator) {
  auto it = std::find(locators_.begin(), locators_.end(), locator);
  if (it == locators_.end()) return false;
  locators_.erase(it);
  if (locator == source_tree_) source_tree_.reset();
  return true;
}

bool ContentSystem::ReplaceResourceLocator(const std::shared_ptr<ResourceLocator>& locator, std::shared_ptr<ResourceLocator> replacement) {
  auto it = std::find(locators_.begin(), locators_.end(), locator);
  // The source tree's locator is refused because source_tree_ would go on pointing at the old one.
  if (it == locators_.end() || !replacement || locator == source_tree_) return false;
  // Must come before the next line, which moves replacement away. It keeps the remembered
  // initialisation result pointing at a locator that is still loaded.
  if (initialized_locator_ == locator) initialized_locator_ = replacement;
  *it = std::move(replacement);
  return true;
}

void ContentSystem::ClearResourceLocators() {
  locators_.clear();
  // source_tree_ holds its own reference, so the mounted locator outlives the clear and becomes
  // the only entry.
  if (source_tree_) locators_.push_back(source_tree_);
}

std::vector<ResourceLocationPtr> ContentSystem::Locate(const std::string& key, ResourceType type) const {
  std::vector<ResourceLocationPtr> found;
  for (const auto& locator : locators_) {
    // A true return ends the search, so the order of locators_ is the order of precedence and
    // later locators are not asked.
    if (locator->Locate(key, type, found)) break;
  }
  return found;
}

void ContentSystem::UnloadUnusedAssets() {
  for (auto it = shared_.begin(); it != shared_.end();) {
    // An entry can outlast its operation in two ways: the object is gone, or a handle still refers
    // to an operation that was destroyed. Expiry is tested first so that lock() is not null when
    // IsAlive is called.
    std::erase_if(it->second, [](const SharedEntry& e) { return e.operation.expired() || !e.operation.lock()->IsAlive(); });
    // Drops a key once its list is empty; erase returns the next iterator, so the loop header does
    // not advance.
    it = it->second.empty() ? shared_.erase(it) : std::next(it);
  }
}

// Counts entries rather than keys, since one hash and type can hold several locations. Dead
// entries are passed over but stay until UnloadUnusedAssets removes them.
std::size_t ContentSystem::SharedOperationCount() const {
  std::size_t count = 0;
  for (const auto& [key, entries] : shared_) {
    for (const SharedEntry& e : entries) {
      auto op = e.operation.lock();
      if (op && op->IsAlive()) ++count;
    }
  }
  return count;
}

}  // namespace engine
