// JsonSerializer: the RapidJSON writers behind JsonOut, the parse, and the one failure path.
#include "storage/serialization_json.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <exception>

#include "engine/core/json_parse.h"
#include "engine/core/log.h"

namespace Common::Template {

namespace {

// Turns a value into JSON text and JSON text into a value for the JsonSerializer templates. Write
// picks a compact or indented RapidJSON writer, wraps it in a JsonOut adapter and lets the
// caller's callback emit the value through it; Read parses the text first and hands the root to
// the callback with a fresh JsonReadContext. Encoders and decoders report bad data by throwing,
// and Write and Read turn that into one log line and an empty result.
template <typename Writer>
class RapidJsonOut final : public JsonOut {
 public:
  explicit RapidJsonOut(Writer& writer) : writer_(writer) {}

  void Null() override { writer_.Null(); }
  void Bool(bool value) override { writer_.Bool(value); }
  void Int64(int64_t value) override { writer_.Int64(value); }
  void Uint64(uint64_t value) override { writer_.Uint64(value); }
  void Double(double value) override {
    RequireFinite(value);
    writer_.Double(value);
  }
  // Going through Double would widen 0.1f and print 0.10000000149011612, so the digits come from
  // std::to_chars at float precision and are written raw. Two bytes of the buffer are held back
  // for the suffix below.
  void Float(float value) override {
    RequireFinite(value);
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text - 2, value);
    std::size_t length = static_cast<std::size_t>(result.ptr - text);
    // A whole number such as 1.0f comes out as "1"; adding ".0" keeps it a floating-point number
    // in the text. Output with a point or an exponent is left alone.
    if (std::string_view(text, length).find_first_of(".e") == std::string_view::npos) {
      text[length++] = '.';
      text[length++] = '0';
    }
    writer_.RawValue(text, length, rapidjson::kNumberType);
  }
  void String(std::string_view text) override { writer_.String(text.data(), Size(text)); }
  void Key(std::string_view name) override { writer_.Key(name.data(), Size(name)); }
  void StartObject() override {
    Enter();
    writer_.StartObject();
  }
  void EndObject() override {
    --depth_;
    writer_.EndObject();
  }
  void StartArray() override {
    Enter();
    writer_.StartArray();
  }
  void EndArray() override {
    --depth_;
    writer_.EndArray();
  }

 private:
  static rapidjson::SizeType Size(std::string_view text) { return static_cast<rapidjson::SizeType>(text.size()); }
  // RapidJSON's own refusal of NaN is a false return, which this adapter ignores, and Float writes
  // raw text that RapidJSON doesn't check, so the test has to throw here.
  static void RequireFinite(double value) {
    if (!std::isfinite(value)) throw SerializationError("NaN and infinity have no JSON form");
  }
  // Objects and arrays share one counter: 128 may be open at once and the 129th throws.
  void Enter() {
    if (++depth_ > kMaxSerializationDepth) {
      throw SerializationError("data nested deeper than " + std::to_string(kMaxSerializationDepth) +
                               " levels (a reference cycle?)");
    }
  }

  Writer& writer_;
  int depth_ = 0;
};

template <typename Writer>
std::string WriteWith(const std::function<void(JsonOut&)>& body) {
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  RapidJsonOut<Writer> out(writer);
  // If the callback throws, the half-written buffer is dropped with this frame, so no partial text
  // gets out.
  body(out);
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

std::optional<std::string> JsonSerializer::Write(const std::function<void(JsonOut&)>& body, bool prettyPrint) {
  try {
    if (prettyPrint) return WriteWith<rapidjson::PrettyWriter<rapidjson::StringBuffer>>(body);
    return WriteWith<rapidjson::Writer<rapidjson::StringBuffer>>(body);
  } catch (const std::exception& error) {
    engine::LogError("JsonSerializer.ToJson failed! with err = {0}", error.what());
  }
  return std::nullopt;
}

bool JsonSerializer::Read(std::string_view text,
                          const std::function<void(const rapidjson::Value&, JsonReadContext&)>& body) {
  rapidjson::Document document;
  engine::JsonParseError bad;
  if (!engine::ParseJson(text, document, &bad)) {
    engine::LogError("JsonSerializer.FromJson failed! with err = {0} (at offset {1})", bad.reason, bad.offset);
    return false;
  }
  // The callback may have filled part of its target before throwing; the false return makes
  // FromJson discard that value.
  try {
    JsonReadContext context;
    body(document, context);
    return true;
  } catch (const std::exception& error) {
    engine::LogError("JsonSerializer.FromJson failed! with err = {0}", error.what());
  }
  return false;
}

}  // namespace Common::Template
