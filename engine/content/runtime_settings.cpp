// Runtime settings text, both ways.
#include "engine/content/runtime_settings.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/content/provider_ids.h"
#include "engine/core/format.h"
#include "engine/core/json_parse.h"

namespace engine {

namespace {
// Turns the settings text into catalog locations and back. Parse checks the document, then builds
// one location per "catalogs" entry, in order, and the first bad entry fails the whole parse with
// invalid_data. ToJson writes the same members in a fixed order, with the type always spelled out,
// so its output does not lean on the default type.
Status Invalid(std::string reason) { return Status(StatusCode::invalid_data, std::move(reason)); }

// Settings written before entries had a type only had the catalog provider's id to tell catalogs by.
ResourceType DefaultType(const std::string& provider) {
  return provider == kRetiredContentCatalogProviderId ? ResourceType::ContentCatalog : ResourceType::TextAsset;
}

// Gives null both for a missing member and for one that is not a string. The pointer belongs to
// the JSON document and is valid only while that lives.
const char* Text(const rapidjson::Value& object, const char* name) {
  auto it = object.FindMember(name);
  return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : nullptr;
}
}  // namespace

// Stores the provider id and type as given; the mapping of retired ids is done in Parse alone.
void RuntimeSettings::AddCatalog(std::string id, std::string internalId, std::string provider, ResourceType type) {
  catalogLocations.push_back(std::make_shared<BasicResourceLocation>(std::move(id), std::move(internalId), std::move(provider), type));
}

Result<std::shared_ptr<RuntimeSettings>> RuntimeSettings::Parse(const std::string& text) {
  rapidjson::Document doc;
  if (Status json = ParseJson(text, doc); !json) return Invalid("runtime settings: " + json.message());
  if (!doc.IsObject()) return Invalid("runtime settings must be a JSON object");
  auto settings = std::make_shared<RuntimeSettings>();
  if (const char* version = Text(doc, "contentVersion")) settings->contentVersion = version;
  auto catalogs = doc.FindMember("catalogs");
  // Settings without "catalogs" are valid and give an empty list; a "catalogs" that is not an
  // array is an error.
  if (catalogs == doc.MemberEnd()) return settings;
  if (!catalogs->value.IsArray()) return Invalid("\"catalogs\" must be a list");
  int index = 0;
  for (const auto& c : catalogs->value.GetArray()) {
    // FindMember may only be used on an object, so any other element is treated as having none of
    // the three texts and fails below.
    const char* id = c.IsObject() ? Text(c, "id") : nullptr;
    const char* internal_id = c.IsObject() ? Text(c, "internalId") : nullptr;
    const char* provider = c.IsObject() ? Text(c, "provider") : nullptr;
    if (!id || !internal_id || !provider) {
      // The index counts from 0, so a fault in the second entry is reported as catalog 1.
      return Invalid(Format("catalog {0} needs the texts \"id\", \"internalId\" and \"provider\"", index));
    }
    // The default is taken from the provider id as written, before the mapping below can replace a
    // retired id that implies ContentCatalog.
    ResourceType type = DefaultType(provider);
    // A "type" that is not a string counts as absent and leaves the default; an unknown name is an
    // error.
    if (const char* type_name = Text(c, "type")) {
      std::optional<ResourceType> parsed = ParseResourceType(type_name);
      if (!parsed) return Invalid(Format("catalog {0}: unknown type \"{1}\"", index, type_name));
      type = *parsed;
    }
    ProviderAndType current = ProviderOfStoredLocation(provider, type);
    // The location's strings are copies, so they outlive the document they were read from.
    settings->catalogLocations.push_back(std::make_shared<BasicResourceLocation>(id, internal_id, std::move(current.provider), current.type));
    ++index;
  }
  return settings;
}

std::string RuntimeSettings::ToJson() const {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
  w.SetIndent(' ', 2);
  // Passing the length writes the whole string, even one with a zero byte inside.
  auto text = [&w](const std::string& value) { w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size())); };
  w.StartObject();
  w.Key("contentVersion");
  text(contentVersion);
  w.Key("catalogs");
  w.StartArray();
  // Only these four texts are written; a location's dependencies and data are not kept in the
  // settings.
  for (const ResourceLocationPtr& c : catalogLocations) {
    w.StartObject();
    w.Key("id");
    text(c->PrimaryKey());
    w.Key("internalId");
    text(c->InternalId());
    w.Key("provider");
    text(c->ProviderId());
    w.Key("type");
    text(std::string(ResourceTypeName(c->Type())));
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace engine
