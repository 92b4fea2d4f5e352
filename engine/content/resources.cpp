// Built-in resource lookups, confined to the resources folder.
#include "engine/content/resources.h"

#include "engine/core/byte_order_mark.h"
#include "engine/core/log.h"
#include "engine/core/path_confinement.h"
#include "engine/core/whole_file.h"

namespace engine {

namespace {
// Finds templates and texts below one root folder. Each lookup turns a relative path into a file
// through Resolve, which refuses what PathUnderRoot refuses, and then reads it here with any byte
// order mark removed. Templates are also parsed and kept by path until the root changes, while
// texts are read anew on each call.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code form reports a failed query as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return TextWithoutByteOrderMark(*bytes);
}
}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  root_ = std::move(root);
  // Cache keys are relative paths, so templates of the old root would otherwise answer for the new
  // one.
  templates_.clear();
}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& relative) const {
  Result<std::filesystem::path> path = PathUnderRoot(root_, relative);
  if (!path) return std::nullopt;
  return std::move(*path);
}

std::shared_ptr<const ObjectTemplate> Resources::LoadTemplate(const std::string& path) {
  auto cached = templates_.find(path);
  if (cached != templates_.end()) return cached->second;
  auto file = Resolve(path + ".template.json");
  if (!file) return nullptr;
  auto text = ReadFile(*file);
  if (!text) return nullptr;
  Result<std::shared_ptr<ObjectTemplate>> parsed = ObjectTemplate::Parse(*text);
  if (!parsed) {
    LogError("Resources: template {0} does not load: {1}", path, parsed.message());
    return nullptr;
  }
  // Only a parsed template is cached; a missing or malformed file is tried again on the next call.
  templates_[path] = *parsed;
  return *parsed;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  auto t = LoadTemplate(path);
  return t ? t->Instantiate(parent) : nullptr;
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
  for (const char* suffix : {"", ".txt", ".json"}) {
    auto file = Resolve(path + suffix);
    // A refused path ends the search at once, without trying the remaining suffixes.
    if (!file) return std::nullopt;
    if (auto text = ReadFile(*file)) return text;
  }
  return std::nullopt;
}

}  // namespace engine
