// Catalog data to catalog text, deterministically.
#include "engine/content/content_catalog.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace engine {

namespace {
using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void Text(Writer& w, const char* name, const std::string& value) {
  w.Key(name);
  w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void WriteBundle(Writer& w, const BundleRequestOptions& b) {
  w.Key("bundle");
  w.StartObject();
  Text(w, "hash", b.hash);
  w.Key("crc");
  w.Uint(b.crc);
  Text(w, "bundleName", b.bundleName);
  w.Key("bundleSize");
  w.Int64(b.bundleSize);
  if (!b.useCrcForCachedBundle) {
    w.Key("crcForCached");
    w.Bool(false);
  }
  w.EndObject();
}
}  // namespace

std::string ContentCatalogData::ToJson() const {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.SetIndent(' ', 2);
  w.StartObject();
  Text(w, "locatorId", locatorId);
  Text(w, "version", version);
  w.Key("entries");
  w.StartArray();
  for (const CatalogEntry& e : entries) {
    w.StartObject();
    Text(w, "key", e.key);
    Text(w, "internalId", e.internalId);
    Text(w, "provider", e.provider);
    Text(w, "type", std::string(ResourceTypeName(e.type)));
    if (!e.dependencies.empty()) {
      w.Key("dependencies");
      w.StartArray();
      for (const std::string& d : e.dependencies) w.String(d.c_str(), static_cast<rapidjson::SizeType>(d.size()));
      w.EndArray();
    }
    if (e.bundle) WriteBundle(w, *e.bundle);
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace engine
