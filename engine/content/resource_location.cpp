// Location hashes and the basic location.
#include "engine/content/resource_location.h"

namespace engine {

namespace {
// Computes the 32-bit hashes that identify a location and builds the basic location around them.
// The constructor hashes the ids and the dependency list once; Hash then mixes in the requested
// type on each call. Sums run unsigned, where overflow wraps by definition, and are turned signed
// only on return.
std::int32_t Wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }
std::uint32_t U(std::int32_t value) { return static_cast<std::uint32_t>(value); }
}  // namespace

std::int32_t LocationHashCode(const std::string& internalId, const std::string& providerId) {
  // The factor makes order count: ids "a" and "b" give 97 × 31 + 98 = 3105, swapped they give
  // 3135.
  return Wrap(U(HashText(internalId)) * 31u + U(HashText(providerId)));
}

std::int32_t DependencyHashCodeOf(const std::vector<ResourceLocationPtr>& dependencies) {
  std::uint32_t h = 0;
  for (const ResourceLocationPtr& d : dependencies) {
    // A null dependency adds no step to the fold, so a list with one hashes like the list without
    // it.
    if (d) h = h * 31u + U(d->Hash(d->Type()));
  }
  return Wrap(h);
}

std::int32_t LocationHash(std::int32_t hashCode, ResourceType type, std::int32_t dependencyHashCode) {
  // 961 is 31 × 31: the three parts are folded in order, as in the other hashes.
  return Wrap(U(hashCode) * 961u + U(HashResourceType(type)) * 31u + U(dependencyHashCode));
}

// The two hashes read the members, not the moved-from parameters, so they must stay declared after
// the ids and dependencies.
BasicResourceLocation::BasicResourceLocation(std::string primaryKey, std::string internalId, std::string providerId,
                                             ResourceType type, std::vector<ResourceLocationPtr> dependencies,
                                             std::shared_ptr<LocationData> data)
    : primary_key_(std::move(primaryKey)),
      internal_id_(std::move(internalId)),
      provider_id_(std::move(providerId)),
      type_(type),
      dependencies_(std::move(dependencies)),
      data_(std::move(data)),
      hash_code_(LocationHashCode(internal_id_, provider_id_)),
      dependency_hash_(DependencyHashCodeOf(dependencies_)) {}

std::int32_t BasicResourceLocation::Hash(ResourceType type) const {
  return LocationHash(hash_code_, type, dependency_hash_);
}

}  // namespace engine
