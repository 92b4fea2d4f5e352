// Resource locations: where one piece of content is, which provider gets it, what it depends on.
//
// A location names its content by an internal id (a key inside a bundle, a file path, a URL; it may
// hold "{name}" placeholders of runtime properties, see ContentSystem::ResolveInternalId), the id of
// the provider that reads it, its resource type and the locations it depends on (an asset inside a
// bundle depends on the bundle's location). Bundle locations carry their BundleRequestOptions as data.
//
// Hashes: the content system shares one operation between loads of locations that hash alike for
// the requested type, so a copy of a location meant to be loaded differently (another provider, the
// same content) should answer Hash() like the location it copies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/resource_type.h"

namespace engine {

// Extra data of a location (BundleRequestOptions for bundles).
class LocationData {
 public:
  virtual ~LocationData() = default;
};

class ResourceLocation;
using ResourceLocationPtr = std::shared_ptr<ResourceLocation>;

// The location interface. Implement it to hand the content system locations of your own.
class ResourceLocation {
 public:
  virtual ~ResourceLocation() = default;

  // The internal id, for logs.
  virtual std::string ToString() const { return InternalId(); }
  virtual const std::string& InternalId() const = 0;
  virtual const std::string& ProviderId() const = 0;
  virtual const std::vector<ResourceLocationPtr>& Dependencies() const = 0;
  // The identity of this location loaded as `type` (see the header comment).
  virtual std::int32_t Hash(ResourceType type) const = 0;
  virtual std::int32_t DependencyHashCode() const = 0;
  virtual bool HasDependencies() const { return !Dependencies().empty(); }
  virtual std::shared_ptr<LocationData> Data() const = 0;
  virtual void SetData(std::shared_ptr<LocationData> data) = 0;
  virtual const std::string& PrimaryKey() const = 0;
  virtual void SetPrimaryKey(std::string key) = 0;
  // The type of what the location holds (Any when it does not say).
  virtual ResourceType Type() const = 0;
};

// The hash formulas BasicResourceLocation uses, for locations of other kinds that want to match:
//   hash code       = HashText(internal id) × 31 + HashText(provider id)
//   dependency hash = fold of h × 31 + dependency.Hash(dependency.Type()) over the dependencies, from 0
//   Hash(type)      = hash code × 961 + HashResourceType(type) × 31 + dependency hash
// All arithmetic wraps at 32 bits.
std::int32_t LocationHashCode(const std::string& internalId, const std::string& providerId);
std::int32_t DependencyHashCodeOf(const std::vector<ResourceLocationPtr>& dependencies);
std::int32_t LocationHash(std::int32_t hashCode, ResourceType type, std::int32_t dependencyHashCode);

// The plain location that catalogs make and callers build for ad-hoc loads.
class BasicResourceLocation : public ResourceLocation {
 public:
  BasicResourceLocation(std::string primaryKey, std::string internalId, std::string providerId, ResourceType type,
                        std::vector<ResourceLocationPtr> dependencies = {}, std::shared_ptr<LocationData> data = nullptr);

  const std::string& InternalId() const override { return internal_id_; }
  const std::string& ProviderId() const override { return provider_id_; }
  const std::vector<ResourceLocationPtr>& Dependencies() const override { return dependencies_; }
  std::int32_t Hash(ResourceType type) const override;
  std::int32_t DependencyHashCode() const override { return dependency_hash_; }
  std::shared_ptr<LocationData> Data() const override { return data_; }
  void SetData(std::shared_ptr<LocationData> data) override { data_ = std::move(data); }
  const std::string& PrimaryKey() const override { return primary_key_; }
  void SetPrimaryKey(std::string key) override { primary_key_ = std::move(key); }
  ResourceType Type() const override { return type_; }

 private:
  std::string primary_key_;
  std::string internal_id_;
  std::string provider_id_;
  ResourceType type_;
  std::vector<ResourceLocationPtr> dependencies_;
  std::shared_ptr<LocationData> data_;
  std::int32_t hash_code_;
  std::int32_t dependency_hash_;
};

}  // namespace engine
