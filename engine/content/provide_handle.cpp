// Provide requests: the provider's view of one operation.
#include "engine/content/resource_provider.h"

#include "engine/content/content_system.h"

namespace engine {

// Gives a provider its way to report on an operation it does not own. The operation is held weakly
// and locked in each call that touches it, so a provider finishing late, such as a download, does
// nothing once the operation is gone. The content system is a plain pointer and must outlive the
// handle.
ProvideHandle::ProvideHandle(std::weak_ptr<ContentOperation> operation, ResourceLocationPtr location, ResourceType type,
                             std::vector<std::shared_ptr<ContentObject>> dependencyResults, ContentSystem* system)
    : operation_(std::move(operation)),
      location_(std::move(location)),
      type_(type),
      dependency_results_(std::move(dependencyResults)),
      system_(system) {}

std::string ProvideHandle::InternalId() const { return system_->TransformInternalId(*location_); }

void ProvideHandle::SetProgress(std::function<float()> progress) const {
  if (auto op = operation_.lock()) op->SetProgress(std::move(progress));
}

void ProvideHandle::KeepAlive(std::shared_ptr<void> thing) const {
  if (auto op = operation_.lock(); op && op->IsAlive()) op->KeepAlive(std::move(thing));
}

void ProvideHandle::Complete(std::shared_ptr<ContentObject> result, bool success, std::string error) const {
  auto op = operation_.lock();
  // A result arriving after the operation stopped being alive is dropped here, not delivered.
  if (!op || !op->IsAlive()) return;
  op->Complete(std::move(result), success, std::move(error));
}

void ProvideHandle::Complete(std::shared_ptr<ContentObject> result, Status outcome) const {
  auto op = operation_.lock();
  if (!op || !op->IsAlive()) return;
  op->Complete(std::move(result), std::move(outcome));
}

bool ProvideHandle::IsCancelled() const {
  auto op = operation_.lock();
  // Also true after an ordinary Complete, since a finished operation needs no more work.
  return !op || !op->IsAlive() || op->IsDone();
}

}  // namespace engine
