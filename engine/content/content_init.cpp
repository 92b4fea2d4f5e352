// Initialisation from the runtime settings, and catalog loads.
#include "engine/content/content_system.h"

#include "engine/core/format.h"

namespace engine {

// The path serves as both key and internal id. The catalog's locator is registered when the load
// succeeds, so its keys cannot be found before then.
TypedOperationHandle<ResourceLocator> ContentSystem::LoadContentCatalogAsync(const std::string& path, bool autoRelease) {
  auto location = std::make_shared<BasicResourceLocation>(path, path, kFileDataProviderId, ResourceType::ContentCatalog);
  std::shared_ptr<HandleToken> token = Provide(location, ResourceType::ContentCatalog, 0);
  token->operation->WhenDone([this, life = std::weak_ptr<int>(life_), token] {
    // An expired life_ means `this` must no longer be touched, so it is tested first. If the
    // handle was released before the load ended, the token is no longer valid and the catalog is
    // not registered.
    if (life.expired() || !token->IsValid() || token->operation->status() != OperationStatus::Succeeded) return;
    AddResourceLocator(std::dynamic_pointer_cast<ResourceLocator>(token->operation->result()));
  });
  OperationHandle handle(token);
  if (autoRelease) AutoRelease(handle);
  return handle.Convert<ResourceLocator>();
}

// Callers during a running initialisation share its operation, and callers after a successful one
// get a finished operation with the same locator. A failure leaves initialized_ false, so once the
// failed operation is released, the next call starts again.
TypedOperationHandle<ResourceLocator> ContentSystem::InitializeAsync() {
  if (auto running = initialization_.lock(); running && running->IsAlive()) {
    return OperationHandle(ContentOperation::Acquire(running)).Convert<ResourceLocator>();
  }
  if (initialized_) return OperationHandle(Finished("Initialize content system", initialized_locator_, true)).Convert<ResourceLocator>();
  if (source_tree_) {
    // The tree's files are the content: there are no settings or catalogs to read.
    initialized_ = true;
    initialized_locator_ = source_tree_;
    return OperationHandle(Finished("Initialize content system", initialized_locator_, true)).Convert<ResourceLocator>();
  }
  auto op = std::make_shared<ContentOperation>("Initialize content system");
  OperationHandle handle(ContentOperation::Acquire(op));
  initialization_ = op;

  auto settings_location = std::make_shared<BasicResourceLocation>(
      "RuntimeSettings", "{" + std::string(kRuntimePathProperty) + "}/settings.json", kFileDataProviderId, ResourceType::RuntimeSettings);
  std::shared_ptr<HandleToken> settings = Provide(settings_location, ResourceType::RuntimeSettings, 0);
  // Shared because it is filled only after the settings arrive, while the destroy callback made
  // below must release whatever it holds by then.
  auto catalogs = std::make_shared<std::vector<std::shared_ptr<HandleToken>>>();
  op->OnDestroy([settings, catalogs] {
    ContentOperation::Release(settings);
    for (const auto& c : *catalogs) ContentOperation::Release(c);
  });

  // The operation holds the settings token, so the settings callback refers back to it weakly and
  // does not extend its life.
  std::weak_ptr<ContentOperation> weak = op;
  auto life = std::weak_ptr<int>(life_);
  settings->operation->WhenDone([this, life, weak, settings, catalogs] {
    auto self = weak.lock();
    if (!self || !self->IsAlive() || life.expired()) return;
    const ContentOperation& read = *settings->operation;
    auto record = std::dynamic_pointer_cast<RuntimeSettings>(read.result());
    // A read that succeeds but yields something other than runtime settings is a failure too.
    if (read.status() != OperationStatus::Succeeded || !record) {
      self->Complete(nullptr, false, "The runtime settings could not be read: " + read.error());
      return;
    }
    settings_ = record;
    // All catalog loads are started before any is waited for; locations of other types are
    // ignored.
    for (const ResourceLocationPtr& location : record->catalogLocations) {
      if (location->Type() == ResourceType::ContentCatalog) catalogs->push_back(Provide(location, ResourceType::ContentCatalog, 0));
    }
    // The full count is fixed before any callback is attached, so finish runs only after the last
    // load: with three catalogs it goes 2, 1, 0.
    auto remaining = std::make_shared<std::size_t>(catalogs->size());
    auto finish = [this, life, weak, catalogs] {
      auto self = weak.lock();
      if (!self || !self->IsAlive() || self->IsDone()) return;
      if (life.expired()) {
        self->Complete(nullptr, false, "The content system was reset during initialisation");
        return;
      }
      std::shared_ptr<ResourceLocator> first;
      // Walks the settings' order, not the order in which loads ended, so locators are registered
      // in the same sequence each time and the first listed catalog becomes the result.
      for (const auto& c : *catalogs) {
        const ContentOperation& loaded = *c->operation;
        auto locator = std::dynamic_pointer_cast<ResourceLocator>(loaded.result());
        if (loaded.status() != OperationStatus::Succeeded || !locator) {
          self->Complete(nullptr, false, Format("The catalog {0} could not be loaded: {1}", loaded.debugName(), loaded.error()));
          return;
        }
        AddResourceLocator(locator);
        if (!first) first = locator;
      }
      initialized_ = true;
      initialized_locator_ = first;
      self->Complete(first, true);
    };
    // Without catalogs no callback would ever count down, so finish is called directly and
    // initialisation succeeds with a null locator.
    if (catalogs->empty()) finish();
    for (const auto& c : *catalogs) {
      c->operation->WhenDone([remaining, finish] {
        if (--*remaining == 0) finish();
      });
    }
  });
  return handle.Convert<ResourceLocator>();
}

}  // namespace engine
