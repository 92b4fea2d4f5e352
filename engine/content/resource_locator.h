// Resource locators: what a loaded catalog becomes — keys to locations.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/content_object.h"
#include "engine/content/resource_location.h"

namespace engine {

// Where a loaded catalog was read from: the address its provider read (internal id transformed
// and resolved) and the MD5 of the bytes read, as 32 lower-case hexadecimal digits.
struct CatalogOrigin {
  std::string address;
  std::string hash;
};

// A source of locations by key. Locators are content objects so that a catalog load can give one.
class ResourceLocator : public ContentObject {
 public:
  // The locator's id (a catalog's "locatorId").
  virtual const std::string& LocatorId() const = 0;
  // Every key, in the locator's order.
  virtual std::vector<std::string> Keys() const = 0;
  // Appends the key's locations that answer `type` (LocatesAs) to `out`, in order; true when it
  // found any.
  virtual bool Locate(const std::string& key, ResourceType type, std::vector<ResourceLocationPtr>& out) const = 0;

  ResourceType resourceType() const override { return ResourceType::ContentCatalog; }

  // Set by the file provider on the catalogs it loads; none for locators made otherwise (a
  // mounted source tree, a map built in code).
  const std::optional<CatalogOrigin>& Origin() const { return origin_; }
  void SetOrigin(CatalogOrigin origin) { origin_ = std::move(origin); }

 private:
  std::optional<CatalogOrigin> origin_;
};

// The location map: an ordered map from key to a list of locations.
class ResourceLocationMap : public ResourceLocator {
 public:
  using Entry = std::pair<std::string, std::vector<ResourceLocationPtr>>;

  explicit ResourceLocationMap(std::string locatorId) : locator_id_(std::move(locatorId)) {}

  // Appends a location to the key's list; a new key goes to the end of the order.
  void Add(const std::string& key, ResourceLocationPtr location);
  // Every key with its locations, in the order keys were first added.
  const std::vector<Entry>& Locations() const { return entries_; }
  // The key's locations (empty when it has none).
  const std::vector<ResourceLocationPtr>& LocationsOf(const std::string& key) const;

  const std::string& LocatorId() const override { return locator_id_; }
  std::vector<std::string> Keys() const override;
  bool Locate(const std::string& key, ResourceType type, std::vector<ResourceLocationPtr>& out) const override;

 private:
  std::string locator_id_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace engine
