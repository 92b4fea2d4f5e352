// Providers: the plug-ins that get one kind of content for a location, registered by id.
//
// A load of a location first loads its dependencies (each through its own provider), then calls
// Provide of the provider whose ProviderId equals the location's provider id, with a ProvideHandle.
// The provider completes the handle once — inside Provide (a synchronous provider: the load is done
// when the load call returns, provided every provider of the chain is synchronous) or later, from a
// web request's completion. When the operation's last holder lets go, Release is called with the
// location and whatever result the provider completed with (nullptr if it failed or never finished).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_object.h"
#include "engine/content/content_operation.h"
#include "engine/content/resource_location.h"

namespace engine {

class ContentSystem;

// One provide request. Cheap to copy; all copies talk to the same operation.
class ProvideHandle {
 public:
  ProvideHandle(std::weak_ptr<ContentOperation> operation, ResourceLocationPtr location, ResourceType type,
                std::vector<std::shared_ptr<ContentObject>> dependencyResults, ContentSystem* system);

  const ResourceLocation& Location() const { return *location_; }
  const ResourceLocationPtr& LocationPtr() const { return location_; }
  // The requested type: the load's type, or the location's own type for a load of Any.
  ResourceType Type() const { return type_; }
  // The results of the location's dependencies, in the order of Location().Dependencies().
  const std::vector<std::shared_ptr<ContentObject>>& DependencyResults() const { return dependency_results_; }
  ContentSystem& System() const { return *system_; }
  // The location's internal id through the transform hook, with placeholders resolved
  // (ContentSystem::TransformInternalId).
  std::string InternalId() const;

  // Progress 0..1 until completion.
  void SetProgress(std::function<float()> progress) const;
  // Keeps something (a web request) while the operation lives.
  void KeepAlive(std::shared_ptr<void> thing) const;
  // Completes the request: success with a result, or failure with an error text. Once only; after
  // the operation was released (IsCancelled) it does nothing.
  void Complete(std::shared_ptr<ContentObject> result, bool success, std::string error = {}) const;
  // The same with the failure's code: succeeded when `outcome` is ok.
  void Complete(std::shared_ptr<ContentObject> result, Status outcome) const;
  // True when the operation is gone (released before completion) or already completed.
  bool IsCancelled() const;

 private:
  std::weak_ptr<ContentOperation> operation_;
  ResourceLocationPtr location_;
  ResourceType type_;
  std::vector<std::shared_ptr<ContentObject>> dependency_results_;
  ContentSystem* system_;
};

class ResourceProvider {
 public:
  explicit ResourceProvider(std::string providerId) : provider_id_(std::move(providerId)) {}
  virtual ~ResourceProvider() = default;

  const std::string& ProviderId() const { return provider_id_; }
  // Whether loads of one location for one type may share one operation (content that does not
  // change while loaded: bundles, assets in bundles). Providers of files that may change under the
  // same name (texts, settings, catalogs) say false, so every load reads afresh.
  virtual bool SharesOperations() const { return true; }

  virtual void Provide(const ProvideHandle& handle) = 0;
  virtual void Release(const ResourceLocationPtr& location, const std::shared_ptr<ContentObject>& result) {
    (void)location;
    (void)result;
  }

 private:
  std::string provider_id_;
};

}  // namespace engine
