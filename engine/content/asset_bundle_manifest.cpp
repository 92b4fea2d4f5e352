// The manifest of the path-based bundles: reading and writing its JSON.
#include "engine/content/asset_bundle_manifest.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine {

namespace {
// Turns the manifest's JSON into a map from bundle name to file and dependencies, and back again.
// Parse checks the outer objects and hands each member to ParseBundle; every name, file and
// dependency read goes through PlainString. The first fault ends the parse with invalid_data, so a
// caller never gets half a manifest. LoadFrom feeds Parse from a root bundle's entry, and the
// lookups then read the finished map.
Status Invalid(const std::string& why) { return Status(StatusCode::invalid_data, "bundle manifest: " + why); }

std::optional<std::string> PlainString(const rapidjson::Value& value) {
  if (!value.IsString()) return std::nullopt;
  // A JSON string may hold an escaped NUL. Built from the pointer alone, the text would end there
  // and IsPlainFileName could not see the NUL to refuse it.
  std::string text(value.GetString(), value.GetStringLength());
  if (!IsPlainFileName(text)) return std::nullopt;
  return text;
}

Result<AssetBundleManifest::Bundle> ParseBundle(const std::string& name, const rapidjson::Value& entry) {
  if (!entry.IsObject()) return Invalid(name + " is not an object");
  AssetBundleManifest::Bundle bundle;
  auto file = entry.FindMember("file");
  if (file == entry.MemberEnd()) return Invalid(name + " names no \"file\"");
  std::optional<std::string> file_name = PlainString(file->value);
  if (!file_name) return Invalid(name + ": \"file\" is not a plain file name");
  bundle.file = std::move(*file_name);
  auto dependencies = entry.FindMember("dependencies");
  // A missing "dependencies" means none, but one that is present must be an array, so null is
  // refused.
  if (dependencies == entry.MemberEnd()) return bundle;
  if (!dependencies->value.IsArray()) return Invalid(name + ": \"dependencies\" is not an array");
  for (const rapidjson::Value& dependency : dependencies->value.GetArray()) {
    std::optional<std::string> dependency_name = PlainString(dependency);
    if (!dependency_name) return Invalid(name + ": a dependency is not a plain bundle name");
    // Kept in the order and number written. Nothing here checks that the manifest lists the
    // dependency too, so FileOf may give none for it.
    bundle.dependencies.push_back(std::move(*dependency_name));
  }
  return bundle;
}
}  // namespace

bool IsPlainFileName(std::string_view name) {
  // Both separators are refused on every platform. Only the whole names "." and ".." are refused:
  // "..a" and "a..b" pass.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

Result<std::shared_ptr<AssetBundleManifest>> AssetBundleManifest::Parse(std::string_view json) {
  rapidjson::Document document;
  // The length goes with the pointer because a string_view need not end in a NUL.
  document.Parse(json.data(), json.size());
  if (document.HasParseError() || !document.IsObject()) return Invalid("not a JSON object");
  auto bundles = document.FindMember("bundles");
  if (bundles == document.MemberEnd() || !bundles->value.IsObject()) return Invalid("no \"bundles\" object");
  Bundles parsed;
  for (const auto& member : bundles->value.GetObject()) {
    std::optional<std::string> name = PlainString(member.name);
    if (!name) return Invalid("a bundle name is not a plain file name");
    Result<Bundle> bundle = ParseBundle(*name, member.value);
    if (!bundle) return bundle.status();
    // rapidjson keeps repeated members, so of two entries with one name the later replaces the
    // earlier.
    parsed[*name] = std::move(*bundle);
  }
  return std::make_shared<AssetBundleManifest>(std::move(parsed));
}

Result<std::shared_ptr<AssetBundleManifest>> AssetBundleManifest::LoadFrom(const AssetBundle& root) {
  Result<std::vector<std::uint8_t>> bytes = root.ReadEntry(kAssetName);
  if (!bytes) return bytes.status();
  // The view points into bytes, which outlives the call; the manifest keeps its own copies of the
  // strings.
  Result<std::shared_ptr<AssetBundleManifest>> manifest =
      Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (manifest) (*manifest)->SetName(kAssetName);
  return manifest;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& name) const {
  auto found = bundles_.find(name);
  // The stored list is given as it is, with no walk from bundle to bundle, since the format
  // already lists indirect needs. A bundle without dependencies and an unknown name both give an
  // empty list; FileOf tells them apart.
  return found == bundles_.end() ? std::vector<std::string>{} : found->second.dependencies;
}

std::optional<std::string> AssetBundleManifest::FileOf(const std::string& name) const {
  auto found = bundles_.find(name);
  if (found == bundles_.end()) return std::nullopt;
  return found->second.file;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  names.reserve(bundles_.size());
  for (const auto& [name, bundle] : bundles_) names.push_back(name);
  return names;
}

std::string AssetBundleManifest::ToJson() const {
  rapidjson::StringBuffer text;
  rapidjson::Writer<rapidjson::StringBuffer> out(text);
  out.StartObject();
  out.Key("bundles");
  out.StartObject();
  for (const auto& [name, bundle] : bundles_) {
    out.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    out.StartObject();
    out.Key("file");
    out.String(bundle.file.c_str(), static_cast<rapidjson::SizeType>(bundle.file.size()));
    // Written even when the list is empty; Parse reads an empty array and a missing member alike.
    out.Key("dependencies");
    out.StartArray();
    for (const std::string& dependency : bundle.dependencies) {
      out.String(dependency.c_str(), static_cast<rapidjson::SizeType>(dependency.size()));
    }
    out.EndArray();
    out.EndObject();
  }
  out.EndObject();
  out.EndObject();
  return std::string(text.GetString(), text.GetSize()) + "\n";
}

}  // namespace engine
