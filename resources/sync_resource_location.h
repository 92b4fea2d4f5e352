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

  const std::string& InternalId() const override { return m_InternalId; }
  const std::string& ProviderId() const override { return m_ProviderId; }
  const std::vector<engine::ResourceLocationPtr>& Dependencies() const override { return m_Dependencies; }
  // The raw location's hash when there is one; else hash code × 961 + type hash × 31 + dependency
  // hash (32-bit wrapping).
  std::int32_t Hash(engine::ResourceType type) const override;
  std::int32_t DependencyHashCode() const override { return m_DependencyHashCode; }
  std::shared_ptr<engine::LocationData> Data() const override { return m_Data; }
  void SetData(std::shared_ptr<engine::LocationData> data) override { m_Data = std::move(data); }
  const std::string& PrimaryKey() const override { return m_PrimaryKey; }
  void SetPrimaryKey(std::string key) override { m_PrimaryKey = std::move(key); }
  engine::ResourceType Type() const override { return m_Type; }

  void AppendDependency(engine::ResourceLocationPtr dependency) { m_Dependencies.push_back(std::move(dependency)); }
  const engine::ResourceLocationPtr& RawLocation() const { return m_RawLocation; }

 private:
  std::string m_InternalId;
  std::string m_ProviderId;
  std::shared_ptr<engine::LocationData> m_Data;
  std::int32_t m_DependencyHashCode = 0;
  std::int32_t m_HashCode = 0;
  engine::ResourceType m_Type = engine::ResourceType::Any;
  std::vector<engine::ResourceLocationPtr> m_Dependencies;
  std::string m_PrimaryKey;
  engine::ResourceLocationPtr m_RawLocation;
};

}  // namespace Common::Extend
