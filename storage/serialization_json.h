// JsonSerializer: any value the JSON form knows to JSON text and back, with failures logged.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "storage/serialization_json_codec.h"

namespace Common::Template {

// The JSON writer and reader of the host for records, lists and the Serialization wrappers (the value
// kinds are listed in storage/serialization_json_codec.h). Nothing here throws: a failure writes one
// error line, "JsonSerializer.ToJson failed! with err = {0}" or "JsonSerializer.FromJson failed! with
// err = {0}" (the message names the place, e.g. "$.values[1].m_Crc: expected an integer"), and gives none.
class JsonSerializer {
 public:
  // Compact text, or indented with four spaces per level.
  template <typename T>
  static std::optional<std::string> ToJson(const T& value, bool prettyPrint = false) {
    return Write([&](JsonOut& out) { WriteJson(out, value); }, prettyPrint);
  }

  // One JSON value (a leading UTF-8 byte-order mark is skipped; anything after the value is an error)
  // read into a new T, which must be default-constructible.
  template <typename T>
  static std::optional<T> FromJson(std::string_view text) {
    T value{};
    if (!Read(text, [&](const rapidjson::Value& root, JsonReadContext& context) { ReadJson(root, value, context); })) {
      return std::nullopt;
    }
    return value;
  }

 private:
  static std::optional<std::string> Write(const std::function<void(JsonOut&)>& body, bool prettyPrint);
  static bool Read(std::string_view text, const std::function<void(const rapidjson::Value&, JsonReadContext&)>& body);
};

}  // namespace Common::Template
