// Loading through locations: dependencies first, then the provider; shared operations; instantiation.
#include "engine/content/content_system.h"

#include "engine/content/template_asset.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// Falls back to the internal id, so a location without a primary key can still be named in
// messages.
std::string NameOf(const ResourceLocation& location) {
  return location.PrimaryKey().empty() ? location.InternalId() : location.PrimaryKey();
}

// A null location gives an empty name, which lets LoadKey and InstantiateAsync build their failed
// operation without a check of their own.
std::string NameOf(const ContentKey& key) {
  if (const auto* text = std::get_if<std::string>(&key)) return *text;
  const ResourceLocationPtr& location = std::get<ResourceLocationPtr>(key);
  return location ? NameOf(*location) : std::string();
}
}  // namespace

// Wraps a result that is known already in an operation, so callers get the same kind of handle as
// for a real load. The caller owns the token.
std::shared_ptr<HandleToken> ContentSystem::Finished(const std::string& name, std::shared_ptr<ContentObject> result,
                                                     bool success, std::string error) {
  auto op = std::make_shared<ContentOperation>(name);
  auto token = ContentOperation::Acquire(op);
  op->Complete(std::move(result), success, std::move(error));
  return token;
}

void ContentSystem::AutoRelease(const OperationHandle& handle) {
  // Released two completion steps after the end: the completion callbacks (posted at the end, or by
  // OnCompleted right after a load that ended inside its call) run first.
  std::shared_ptr<HandleToken> token = handle.token();
  if (!handle.IsValid()) return;
  token->operation->WhenDone([token] {
    // Both steps run later, when the engine may be gone, so each checks for it before posting
    // again.
    if (!Engine::HasCurrent()) return;
    Engine::Current().PostCompletion([token] {
      if (Engine::HasCurrent()) Engine::Current().PostCompletion([token] { ContentOperation::Release(token); });
    });
  });
}

// A location is returned as given, without comparing its type; a key gives the first match of the
// wanted type. On failure the result is null and *error, which must not be null, says why.
ResourceLocationPtr ContentSystem::Resolve(const ContentKey& key, ResourceType type, std::string* error) const {
  if (const auto* location = std::get_if<ResourceLocationPtr>(&key)) {
    if (!*location) *error = "No location given";
    return *location;
  }
  const std::string& text = std::get<std::string>(key);
  std::vector<ResourceLocationPtr> found = Locate(text, type);
  if (found.empty()) {
    *error = Format("No location found for key '{0}' of type {1}", text, ResourceTypeName(type));
    return nullptr;
  }
  return found.front();
}

OperationHandle ContentSystem::LoadAssetAsync(const std::string& key, ResourceType type) { return LoadKey(key, type); }

OperationHandle ContentSystem::LoadAssetAsync(const ResourceLocationPtr& location, ResourceType type) {
  return LoadKey(location, type);
}

// A key that does not resolve still returns a handle, to an operation that has already failed, so
// callers handle errors in one place.
OperationHandle ContentSystem::LoadKey(const ContentKey& key, ResourceType type) {
  std::string error;
  ResourceLocationPtr location = Resolve(key, type, &error);
  if (!location) return OperationHandle(Finished(NameOf(key), nullptr, false, error));
  return OperationHandle(Provide(location, type, 0));
}

// Finds a live load of the same content and type to join. Failed operations are passed over, so
// asking again makes a new attempt even while someone still holds the failed one.
std::shared_ptr<ContentOperation> ContentSystem::FindShared(const ResourceLocation& location, SharedKey key) const {
  auto bucket = shared_.find(key);
  if (bucket == shared_.end()) return nullptr;
  for (const SharedEntry& entry : bucket->second) {
    // The hash is only 32 bits: the internal id and primary key must match too.
    if (entry.internalId != location.InternalId() || entry.primaryKey != location.PrimaryKey()) continue;
    auto op = entry.operation.lock();
    if (op && op->IsAlive() && op->status() != OperationStatus::Failed) return op;
  }
  return nullptr;
}

// Starts or joins the load of one location and recursively those of its dependencies. Needs a
// non-null location. The caller owns the returned token and must release it; failures arrive
// through the operation.
std::shared_ptr<HandleToken> ContentSystem::Provide(const ResourceLocationPtr& location, ResourceType type, int depth) {
  // Any is replaced before the shared key is made, so a request for Any and one for the location's
  // own type join the same load.
  const ResourceType effective = type == ResourceType::Any ? location->Type() : type;
  const std::string name = NameOf(*location);
  if (depth > ContentCatalogData::kMaxDependencyDepth) {
    return Finished(name, nullptr, false, Format("Dependencies of {0} nest deeper than {1}", name, ContentCatalogData::kMaxDependencyDepth));
  }
  std::shared_ptr<ResourceProvider> provider = GetProvider(location->ProviderId());
  const bool shares = provider && provider->SharesOperations();
  const SharedKey key{location->Hash(effective), effective};
  if (shares) {
    if (auto op = FindShared(*location, key)) return ContentOperation::Acquire(op);
  }

  auto op = std::make_shared<ContentOperation>(name);
  auto token = ContentOperation::Acquire(op);
  if (shares) {
    auto& bucket = shared_[key];
    // The map holds weak pointers and so does not keep loads alive; dead entries are dropped here
    // before a new one is added.
    std::erase_if(bucket, [](const SharedEntry& e) { return e.operation.expired() || !e.operation.lock()->IsAlive(); });
    bucket.push_back({location->InternalId(), location->PrimaryKey(), op});
  }

  auto deps = std::make_shared<std::vector<std::shared_ptr<HandleToken>>>();
  for (const ResourceLocationPtr& dep : location->Dependencies()) {
    // A null dependency becomes a failed operation in its place, so the load fails with a message
    // through the usual path.
    deps->push_back(dep ? Provide(dep, dep->Type(), depth + 1) : Finished(name, nullptr, false, "an absent dependency"));
  }
  // Set just before the provider is called, so that its Release runs only for loads it was really
  // asked to provide.
  auto provided = std::make_shared<bool>(false);
  std::weak_ptr<ContentOperation> weak = op;
  // The provider releases the result before the dependencies go, since the result may still use
  // them. The operation owns this callback and is therefore captured weakly.
  op->OnDestroy([deps, provided, provider, location, weak] {
    if (auto self = weak.lock(); self && *provided && provider) provider->Release(location, self->result());
    for (const auto& dep : *deps) ContentOperation::Release(dep);
  });
  if (!deps->empty()) {
    op->SetProgress([deps] {
      float sum = 0;
      for (const auto& dep : *deps) sum += dep->operation ? dep->operation->PercentComplete() : 0.0f;
      // The extra share stands for the provider's own work: with three dependencies loaded,
      // progress is 3 / 4 = 0.75.
      return sum / static_cast<float>(deps->size() + 1);
    });
  }

  // Runs once all dependencies have ended, well or badly. It holds their tokens, so their results
  // can still be read here, but holds the operation itself weakly.
  auto proceed = [this, life = std::weak_ptr<int>(life_), weak, deps, provided, provider, location, effective, name] {
    auto self = weak.lock();
    if (!self || !self->IsAlive() || self->IsDone()) return;
    if (life.expired()) {
      self->Complete(nullptr, false, "The content system was reset before " + name + " loaded");
      return;
    }
    std::vector<std::shared_ptr<ContentObject>> results;
    // Results are collected in the location's dependency order, whatever order they loaded in. The
    // first failure in that order is reported with its own status code, so the cause survives
    // through several levels.
    for (const auto& dep : *deps) {
      const ContentOperation& d = *dep->operation;
      if (d.status() != OperationStatus::Succeeded) {
        self->Complete(nullptr, Status(d.failure().code(), Format("Dependency {0} of {1} failed: {2}", d.debugName(), name, d.error())));
        return;
      }
      results.push_back(d.result());
    }
    if (!provider) {
      self->Complete(nullptr, false, Format("No provider with id '{0}' for {1}", location->ProviderId(), location->ToString()));
      return;
    }
    *provided = true;
    // An exception becomes a failed operation. If the provider had already completed it before
    // throwing, that outcome stands.
    try {
      provider->Provide(ProvideHandle(self, location, effective, std::move(results), this));
    } catch (const std::exception& e) {
      if (self->IsAlive() && !self->IsDone()) self->Complete(nullptr, false, Format("{0} failed: {1}", provider->ProviderId(), e.what()));
    }
  };
  if (deps->empty()) {
    proceed();
  } else {
    // Set to the full number before any callback is attached, so proceed runs exactly once, after
    // the last dependency.
    auto remaining = std::make_shared<std::size_t>(deps->size());
    for (const auto& dep : *deps) {
      dep->operation->WhenDone([remaining, proceed] {
        if (--*remaining == 0) proceed();
      });
    }
  }
  return token;
}

// Each call makes its own operation and object, while the template load beneath may be shared. The
// operation holds the template until it is destroyed itself.
TypedOperationHandle<GameObject> ContentSystem::InstantiateAsync(const ContentKey& key, Transform* parent,
                                                                 bool instantiateInWorldSpace, bool trackHandle) {
  const std::string name = "Instantiate " + NameOf(key);
  std::string error;
  ResourceLocationPtr location = Resolve(key, ResourceType::ObjectTemplate, &error);
  if (!location) return OperationHandle(Finished(name, nullptr, false, error)).Convert<GameObject>();

  std::shared_ptr<HandleToken> source = Provide(location, ResourceType::ObjectTemplate, 0);
  auto op = std::make_shared<ContentOperation>(name);
  auto token = ContentOperation::Acquire(op);
  auto instance = std::make_shared<Ref<GameObject>>();
  op->OnDestroy([source, instance, trackHandle] {
    // With trackHandle the object goes away with the operation, before its template is released.
    // Without it the object stays and only the template is released.
    if (GameObject* object = instance->get(); object && trackHandle) Destroy(object);
    ContentOperation::Release(source);
  });
  op->SetProgress([source] { return source->operation ? source->operation->PercentComplete() : 0.0f; });

  std::weak_ptr<ContentOperation> weak = op;
  Ref<Transform> parent_ref(parent);
  // Remembered apart from the reference, because a null reference later could mean either that no
  // parent was asked for or that it has been destroyed.
  const bool has_parent = parent != nullptr;
  source->operation->WhenDone([weak, source, instance, parent_ref, has_parent, instantiateInWorldSpace, name] {
    auto self = weak.lock();
    if (!self || !self->IsAlive()) return;
    const ContentOperation& loaded = *source->operation;
    if (loaded.status() != OperationStatus::Succeeded) {
      self->Complete(nullptr, loaded.failure());
      return;
    }
    auto asset = std::dynamic_pointer_cast<ObjectTemplateAsset>(loaded.result());
    if (!asset) {
      self->Complete(nullptr, false, name + ": the content is not an object template");
      return;
    }
    Transform* under = parent_ref.get();
    if (has_parent && !under) {
      self->Complete(nullptr, false, name + ": the parent was destroyed before the instance was made");
      return;
    }
    // In world space the object is made without a parent and attached afterwards; otherwise it is
    // made directly under the parent.
    GameObject* object = asset->Instantiate(instantiateInWorldSpace ? nullptr : under);
    if (instantiateInWorldSpace && under) object->transform()->SetParent(under, true);
    *instance = object;
    self->Complete(std::make_shared<InstantiatedObject>(object), true);
  });
  return OperationHandle(token).Convert<GameObject>();
}

}  // namespace engine
