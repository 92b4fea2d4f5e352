// Catalog text to catalog data, and catalog data to a location map.
#include "engine/content/content_catalog.h"

#include <limits>
#include <unordered_map>

#include <rapidjson/document.h>

#include "engine/content/provider_ids.h"
#include "engine/core/format.h"
#include "engine/core/json_parse.h"

namespace engine {

namespace {

using Json = rapidjson::Value;

// Returns false whatever it is given, so a reader can report and leave in one statement. A null
// error drops the message, which lets callers ask for a plain yes or no.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// An absent optional member succeeds and leaves *out as it was, so the caller's default stands. A
// member that is present must be a string even when optional: null or a number fails.
bool ReadText(const Json& object, const char* name, bool required, std::string* out, std::string* error) {
  auto it = object.FindMember(name);
  if (it == object.MemberEnd()) return !required || Fail(error, Format("\"{0}\" is missing", name));
  if (!it->value.IsString()) return Fail(error, Format("\"{0}\" must be a text", name));
  *out = std::string(it->value.GetString(), it->value.GetStringLength());
  return true;
}

// Needs a non-null error, because the text left by ReadText is read back to put "bundle: " in
// front of it. Optional members that are absent keep the values *out came with.
bool ReadBundle(const Json& value, BundleRequestOptions* out, std::string* error) {
  if (!value.IsObject()) return Fail(error, "\"bundle\" must be an object");
  if (!ReadText(value, "hash", true, &out->hash, error) || !ReadText(value, "bundleName", true, &out->bundleName, error)) {
    return Fail(error, "bundle: " + *error);
  }
  auto crc = value.FindMember("crc");
  if (crc != value.MemberEnd()) {
    // The number is checked at 64 bits before it is narrowed. 4294967296 is therefore rejected
    // here, where a bare cast would turn it into 0.
    if (!crc->value.IsUint64() || crc->value.GetUint64() > std::numeric_limits<std::uint32_t>::max()) {
      return Fail(error, "bundle: \"crc\" must be a whole number from 0 to 4294967295");
    }
    out->crc = static_cast<std::uint32_t>(crc->value.GetUint64());
  }
  auto size = value.FindMember("bundleSize");
  if (size != value.MemberEnd()) {
    // IsInt64 is false for fractions and for numbers beyond the signed 64-bit range, so 1.5 and -1
    // both end in this error.
    if (!size->value.IsInt64() || size->value.GetInt64() < 0) return Fail(error, "bundle: \"bundleSize\" must be a whole number, 0 or more");
    out->bundleSize = size->value.GetInt64();
  }
  auto cached = value.FindMember("crcForCached");
  if (cached != value.MemberEnd()) {
    if (!cached->value.IsBool()) return Fail(error, "bundle: \"crcForCached\" must be true or false");
    out->useCrcForCachedBundle = cached->value.GetBool();
  }
  return true;
}

// The key is read first and straight into *entry, so that ParseCatalog can name the entry when a
// later member turns out to be bad.
bool ReadEntry(const Json& value, CatalogEntry* entry, std::string* error) {
  if (!value.IsObject()) return Fail(error, "an entry must be an object");
  if (!ReadText(value, "key", true, &entry->key, error) || !ReadText(value, "internalId", true, &entry->internalId, error) ||
      !ReadText(value, "provider", true, &entry->provider, error)) {
    return false;
  }
  std::string type;
  if (!ReadText(value, "type", false, &type, error)) return false;
  // An empty type counts like an absent one and keeps the entry's default; only a non-empty name
  // that ParseResourceType does not know is an error.
  if (!type.empty()) {
    std::optional<ResourceType> parsed = ParseResourceType(type);
    if (!parsed) return Fail(error, "unknown type \"" + type + "\"");
    entry->type = *parsed;
  }
  // Provider and type are mapped as a pair, so this has to come after the type is parsed. The
  // provider string is moved out here and assigned again on the next line.
  ProviderAndType current = ProviderOfStoredLocation(std::move(entry->provider), entry->type);
  entry->provider = std::move(current.provider);
  entry->type = current.type;
  auto deps = value.FindMember("dependencies");
  if (deps != value.MemberEnd()) {
    if (!deps->value.IsArray()) return Fail(error, "\"dependencies\" must be a list of keys");
    for (const Json& d : deps->value.GetArray()) {
      if (!d.IsString()) return Fail(error, "\"dependencies\" must be a list of keys");
      entry->dependencies.emplace_back(d.GetString(), d.GetStringLength());
    }
  }
  auto bundle = value.FindMember("bundle");
  if (bundle != value.MemberEnd()) {
    BundleRequestOptions options;
    if (!ReadBundle(bundle->value, &options, error)) return false;
    entry->bundle = std::move(options);
  }
  return true;
}

// Builds the locations in dependency order, each dependency before the entries that need it.
class LocatorBuilder {
 public:
  // emplace does not overwrite, so with duplicate keys the first entry wins: if entries 2 and 5
  // are both "a", a dependency on "a" means entry 2. The data is held by reference and must
  // outlive the builder.
  explicit LocatorBuilder(const ContentCatalogData& data) : data_(data), built_(data.entries.size()), state_(data.entries.size(), 0) {
    for (std::size_t i = 0; i < data.entries.size(); ++i) first_.emplace(data.entries[i].key, i);
  }

  // Works in two passes, because build order differs from catalog order. If entry 0 depends on
  // entry 1, entry 1 is built first, yet the map still receives 0 and then 1. Duplicate keys are
  // all added. The first failure gives null and no partial map.
  std::shared_ptr<ResourceLocationMap> Build(std::string* error) {
    for (std::size_t i = 0; i < data_.entries.size(); ++i) {
      if (!BuildEntry(i, 0, error)) return nullptr;
    }
    auto map = std::make_shared<ResourceLocationMap>(data_.locatorId);
    map->SetName(data_.locatorId);
    for (std::size_t i = 0; i < data_.entries.size(); ++i) map->Add(data_.entries[i].key, built_[i]);
    return map;
  }

 private:
  // Depth-first walk that fills built_[index] once. An entry reached again through another parent
  // returns at the first check, so both parents share one location object.
  bool BuildEntry(std::size_t index, int depth, std::string* error) {
    if (state_[index] == 2) return true;
    const CatalogEntry& entry = data_.entries[index];
    auto where = [&](const std::string& what) { return Format("entry {0} (key '{1}'): {2}", index, entry.key, what); };
    // Meeting an entry that is still being built means the walk came back to it through its own
    // dependencies, as in a -> b -> a.
    if (state_[index] == 1) return Fail(error, where("dependency cycle"));
    if (depth > ContentCatalogData::kMaxDependencyDepth) {
      return Fail(error, where(Format("dependencies nest deeper than {0}", ContentCatalogData::kMaxDependencyDepth)));
    }
    state_[index] = 1;
    std::vector<ResourceLocationPtr> dependencies;
    for (const std::string& key : entry.dependencies) {
      auto dep = first_.find(key);
      if (dep == first_.end()) return Fail(error, where("depends on '" + key + "', which the catalog does not list"));
      // The nested call has already written an error that names the inner entry, so it is passed
      // up unchanged.
      if (!BuildEntry(dep->second, depth + 1, error)) return false;
      dependencies.push_back(built_[dep->second]);
    }
    std::shared_ptr<LocationData> options;
    // The location gets its own copy of the options and so does not depend on the catalog data
    // staying alive.
    if (entry.bundle) options = std::make_shared<BundleRequestOptions>(*entry.bundle);
    built_[index] = std::make_shared<BasicResourceLocation>(entry.key, entry.internalId, entry.provider, entry.type,
                                                            std::move(dependencies), std::move(options));
    state_[index] = 2;
    return true;
  }

  const ContentCatalogData& data_;
  // Parallel to the catalog's entries; a slot is null until its state is 2.
  std::vector<ResourceLocationPtr> built_;
  std::vector<int> state_;  // 0 not built, 1 being built, 2 built
  std::unordered_map<std::string, std::size_t> first_;
};

std::optional<ContentCatalogData> ParseCatalog(const std::string& text, std::string* error) {
  rapidjson::Document doc;
  JsonParseError bad;
  if (!ParseJson(text, doc, &bad)) {
    Fail(error, bad.Describe());
    return std::nullopt;
  }
  if (!doc.IsObject()) {
    Fail(error, "a catalog must be a JSON object");
    return std::nullopt;
  }
  ContentCatalogData data;
  if (!ReadText(doc, "locatorId", false, &data.locatorId, error) || !ReadText(doc, "version", false, &data.version, error)) {
    return std::nullopt;
  }
  auto entries = doc.FindMember("entries");
  if (entries == doc.MemberEnd() || !entries->value.IsArray()) {
    Fail(error, "a catalog needs \"entries\", a list");
    return std::nullopt;
  }
  rapidjson::SizeType index = 0;
  for (const Json& value : entries->value.GetArray()) {
    CatalogEntry entry;
    std::string reason;
    if (!ReadEntry(value, &entry, &reason)) {
      // The key is shown only if it was read before the failure, for example: entry 3 (key 'a'):
      // "provider" is missing.
      Fail(error, Format("entry {0}{1}: {2}", index, entry.key.empty() ? "" : " (key '" + entry.key + "')", reason));
      return std::nullopt;
    }
    data.entries.push_back(std::move(entry));
    ++index;
  }
  // The locator is built and dropped just for its checks. Unknown dependencies, cycles and too
  // deep nesting thus fail the parse, not a later use of the data.
  if (!data.CreateLocator(error)) return std::nullopt;
  return data;
}

}  // namespace

Result<ContentCatalogData> ContentCatalogData::Parse(const std::string& text) {
  std::string reason;
  std::optional<ContentCatalogData> data = ParseCatalog(text, &reason);
  if (!data) return Status(StatusCode::invalid_data, std::move(reason));
  return std::move(*data);
}

// Makes a new map on each call, and returns null if the dependencies do not resolve. Here error
// may be null, since the builder only hands it on to Fail.
std::shared_ptr<ResourceLocationMap> ContentCatalogData::CreateLocator(std::string* error) const {
  return LocatorBuilder(*this).Build(error);
}

}  // namespace engine
