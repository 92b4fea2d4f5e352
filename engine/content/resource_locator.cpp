// The location map.
#include "engine/content/resource_locator.h"

namespace engine {

// Keeps the entries in a vector in first-added order, beside an index from key to position. Add is
// the one place that changes either, and it only appends, so stored positions stay right.
void ResourceLocationMap::Add(const std::string& key, ResourceLocationPtr location) {
  // For a known key emplace changes nothing and returns the existing position; for a new one, the
  // size before the push is its position.
  auto [it, added] = index_.emplace(key, entries_.size());
  if (added) entries_.push_back({key, {}});
  entries_[it->second].second.push_back(std::move(location));
}

const std::vector<ResourceLocationPtr>& ResourceLocationMap::LocationsOf(const std::string& key) const {
  // The result is a reference, so a missing key needs a list that outlives the call.
  static const std::vector<ResourceLocationPtr> kNone;
  auto it = index_.find(key);
  return it == index_.end() ? kNone : entries_[it->second].second;
}

std::vector<std::string> ResourceLocationMap::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const Entry& e : entries_) keys.push_back(e.first);
  return keys;
}

bool ResourceLocationMap::Locate(const std::string& key, ResourceType type, std::vector<ResourceLocationPtr>& out) const {
  bool found = false;
  for (const ResourceLocationPtr& location : LocationsOf(key)) {
    if (LocatesAs(location->Type(), type)) {
      out.push_back(location);
      found = true;
    }
  }
  return found;
}

}  // namespace engine
