// SyncResourceLocation: construction and hashing.
#include "resources/sync_resource_location.h"

#include <stdexcept>

namespace Common::Extend {

SyncResourceLocation::SyncResourceLocation(engine::ResourceLocationPtr rawLocation, std::string providerId,
                                           std::vector<engine::ResourceLocationPtr> dependencies)
    : m_InternalId(rawLocation->InternalId()),
      m_ProviderId(std::move(providerId)),
      m_Data(rawLocation->Data()),
      m_DependencyHashCode(rawLocation->DependencyHashCode()),
      m_HashCode(engine::LocationHashCode(m_InternalId, m_ProviderId)),
      m_Type(rawLocation->Type()),
      m_Dependencies(std::move(dependencies)),
      m_PrimaryKey(rawLocation->PrimaryKey()),
      m_RawLocation(std::move(rawLocation)) {}

SyncResourceLocation::SyncResourceLocation(std::string primaryKey, std::string internalId, std::string providerId,
                                           std::shared_ptr<engine::LocationData> data, std::int32_t depHash,
                                           engine::ResourceType type, std::vector<engine::ResourceLocationPtr> dependencies)
    : m_InternalId(std::move(internalId)),
      m_ProviderId(std::move(providerId)),
      m_Data(std::move(data)),
      m_DependencyHashCode(depHash),
      m_Type(type),
      m_Dependencies(std::move(dependencies)),
      m_PrimaryKey(std::move(primaryKey)) {
  if (m_PrimaryKey.empty()) throw std::invalid_argument("primaryKey");
  if (m_InternalId.empty()) throw std::invalid_argument("internalId");
  if (m_ProviderId.empty()) throw std::invalid_argument("providerId");
  m_HashCode = engine::LocationHashCode(m_InternalId, m_ProviderId);
}

std::int32_t SyncResourceLocation::Hash(engine::ResourceType type) const {
  if (m_RawLocation) return m_RawLocation->Hash(type);
  return engine::LocationHash(m_HashCode, type, m_DependencyHashCode);
}

}  // namespace Common::Extend
