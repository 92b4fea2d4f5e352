// SyncResourceLocation: construction and hashing.
#include "resources/sync_resource_location.h"

#include <stdexcept>

namespace Common::Extend {

// Builds locations with a provider id and dependencies of their own, either around an existing
// location or from separate parts. Wrapping copies the remaining fields and keeps the original,
// which then answers Hash. rawLocation must not be null, and since members are initialised in
// declaration order, raw_location_ has to stay declared after the members that read rawLocation.
SyncResourceLocation::SyncResourceLocation(engine::ResourceLocationPtr rawLocation, std::string providerId,
                                           std::vector<engine::ResourceLocationPtr> dependencies)
    : internal_id_(rawLocation->InternalId()),
      provider_id_(std::move(providerId)),
      data_(rawLocation->Data()),
      dependency_hash_code_(rawLocation->DependencyHashCode()),
      hash_code_(engine::LocationHashCode(internal_id_, provider_id_)),
      type_(rawLocation->Type()),
      dependencies_(std::move(dependencies)),
      primary_key_(rawLocation->PrimaryKey()),
      raw_location_(std::move(rawLocation)) {}

SyncResourceLocation::SyncResourceLocation(std::string primaryKey, std::string internalId, std::string providerId,
                                           std::shared_ptr<engine::LocationData> data, std::int32_t depHash,
                                           engine::ResourceType type, std::vector<engine::ResourceLocationPtr> dependencies)
    : internal_id_(std::move(internalId)),
      provider_id_(std::move(providerId)),
      data_(std::move(data)),
      dependency_hash_code_(depHash),
      type_(type),
      dependencies_(std::move(dependencies)),
      primary_key_(std::move(primaryKey)) {
  // The checks read the members because the parameters have already been moved from.
  if (primary_key_.empty()) throw std::invalid_argument("primaryKey");
  if (internal_id_.empty()) throw std::invalid_argument("internalId");
  if (provider_id_.empty()) throw std::invalid_argument("providerId");
  hash_code_ = engine::LocationHashCode(internal_id_, provider_id_);
}

std::int32_t SyncResourceLocation::Hash(engine::ResourceType type) const {
  // A wrapper hashes exactly like its original for the same type, although its provider id may
  // differ; hash_code_ counts only for locations built from parts.
  if (raw_location_) return raw_location_->Hash(type);
  return engine::LocationHash(hash_code_, type, dependency_hash_code_);
}

}  // namespace Common::Extend
