// SyncResourceLocation: a copy of a resource location that names another provider and hashes like
// the location it copies, so the content system treats both as one operation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/resource_location.h"

namespace Common::Extend {

// The ids of the synchronous providers (their full type names).
inline constexpr const char* kSyncBundledAssetProviderId = "Common.Extend.SyncBundledAssetProvider";
inline constexpr const char* kSyncBundleProviderId = "Common.Extend.SyncBundleProvider";

class SyncResourceLocation : public engine::ResourceLocation {
 public:
  // A copy of rawLocation (primary key, internal id, data, dependency hash, type) with another
  // provider and the given dependencies. Hash(type) is the raw location's.
  SyncResourceLocation(engine::ResourceLocationPtr rawLocation, std::string providerId,
                       std::vector<engine::ResourceLocationPtr> dependencies);
  // A location of its own. Throws std::invalid_argument naming "primaryKey", "internalId" or
  // "providerId" (in that order) when that text is empty.
  SyncResourceLocation(std::string primaryKey, std::string internalId, std::string providerId,
                       std::shared_ptr<engine::LocationData> data, std::int32_t depHash, engine::ResourceType type,
                       std::vector<engine::ResourceLocationPtr> dependencies);

  const std::string& InternalId() const override { return internal_id_; }
  const std::string& ProviderId() const override { return provider_id_; }
  const std::vector<engine::ResourceLocationPtr>& Dependencies() const override { return dependencies_; }
  // The raw location's hash when there is one; else hash code × 961 + type hash × 31 + dependency
  // hash (32-bit wrapping).
  std::int32_t Hash(engine::ResourceType type) const override;
  std::int32_t DependencyHashCode() const override { return dependency_hash_code_; }
  std::shared_ptr<engine::LocationData> Data() const override { return data_; }
  void SetData(std::shared_ptr<engine::LocationData> data) override { data_ = std::move(data); }
  const std::string& PrimaryKey() const override { return primary_key_; }
  void SetPrimaryKey(std::string key) override { primary_key_ = std::move(key); }
  engine::ResourceType Type() const override { return type_; }

  void AppendDependency(engine::ResourceLocationPtr dependency) { dependencies_.push_back(std::move(dependency)); }

 private:
  std::string internal_id_;
  std::string provider_id_;
  std::shared_ptr<engine::LocationData> data_;
  std::int32_t dependency_hash_code_ = 0;
  std::int32_t hash_code_ = 0;
  engine::ResourceType type_ = engine::ResourceType::Any;
  std::vector<engine::ResourceLocationPtr> dependencies_;
  std::string primary_key_;
  engine::ResourceLocationPtr raw_location_;
};

}  // namespace Common::Extend
