// Reads of source-tree files.
#include "engine/content/providers/source_tree_provider.h"

#include "engine/content/content_paths.h"
#include "engine/content/content_system.h"
#include "engine/content/source_tree_locator.h"

namespace engine {

namespace {
// The bytes of a tree key; none with the reason in *error.
std::optional<std::vector<std::uint8_t>> ReadKey(const SourceTreeLocator& tree, const std::string& key, std::string* error) {
  std::optional<std::filesystem::path> file = tree.FileOf(key, error);
  if (!file) return std::nullopt;
  Result<std::vector<std::uint8_t>> bytes = ReadContentFile(*file);
  // Copies the read failure's text only when the caller gave somewhere to put it; sibling reads go
  // through here too, with a pointer chosen by whoever calls the reader.
  if (!bytes && error) *error = bytes.message();
  return bytes;
}
}  // namespace

void SourceTreeProvider::FindBytes(const ProvideHandle& handle, BytesFound found) {
  const std::string key = handle.InternalId();
  std::shared_ptr<SourceTreeLocator> tree = handle.System().SourceTree();
  // Each way out of this method calls found exactly once: here, on a failed read, or at the end
  // with the bytes.
  if (!tree) {
    found(std::nullopt, "No source tree is mounted to read " + key + " from");
    return;
  }
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = ReadKey(*tree, key, &error);
  if (!bytes) {
    found(std::nullopt, "Cannot load " + key + " from the source tree: " + error);
    return;
  }
  // Captures the tree by shared pointer, so the locator stays alive for as long as the reader
  // does, even after this method has returned.
  SiblingReader siblings = [tree](const std::string& name, std::string* why) { return ReadKey(*tree, name, why); };
  found(SourcedBytes{std::move(*bytes), key, " in the source tree", std::move(siblings), ""}, {});
}

}  // namespace engine
