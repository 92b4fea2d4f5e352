// Catalog data to catalog text, deterministically.
#include "engine/content/content_catalog.h"

#include <rapidjson/prettywriter.h>

#include <array>
#include <memory>

namespace engine {

namespace {
// A rapidjson output stream that hands its text on in pieces through a fixed buffer.
class ChunkedOutput {
 public:
  using Ch = char;
  // Keeps a reference to the callback, which must stay alive as long as this object.
  explicit ChunkedOutput(const std::function<void(std::string_view)>& out) : out_(out) {}
  // Flushes only when the next character finds no room, so the 65537th character sends the first
  // piece and the last piece waits for an explicit Flush.
  void Put(char c) {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = c;
  }
  // An empty buffer makes no call. The view points into the buffer that is about to be reused, so
  // the receiver must copy what it wants to keep.
  void Flush() {
    if (used_ != 0) out_(std::string_view(buffer_.data(), used_));
    used_ = 0;
  }

 private:
  const std::function<void(std::string_view)>& out_;
  std::array<char, 64 * 1024> buffer_;
  std::size_t used_ = 0;
};

using Writer = rapidjson::PrettyWriter<ChunkedOutput>;

// The length is passed along so that a text with a zero character inside is written whole.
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
  // Written only when false; ReadBundle leaves the default in place when the member is absent.
  if (!b.useCrcForCachedBundle) {
    w.Key("crcForCached");
    w.Bool(false);
  }
  w.EndObject();
}
}  // namespace

std::string ContentCatalogData::ToJson() const {
  std::string text;
  WriteJson([&text](std::string_view piece) { text += piece; });
  return text;
}

void ContentCatalogData::WriteJson(const std::function<void(std::string_view)>& out) const {
  // On the heap to keep the 64 KiB buffer off the caller's stack.
  auto buffer = std::make_unique<ChunkedOutput>(out);
  Writer w(*buffer);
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
  // The newline bypasses the JSON writer, so it needs the Flush below to reach the callback.
  buffer->Put('\n');
  buffer->Flush();
}

}  // namespace engine
