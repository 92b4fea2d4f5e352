// Reading the text layout fields of templates.
#include "engine/ui/text_layout.h"

#include <array>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Turns template fields into the layout enums. The three public readers share ReadNamed, which
// yields an index into a name table, and cast that index to their enum. Each table must therefore
// list its names in the enum's order: "MiddleCenter" is at index 4, the value of
// TextAnchor::MiddleCenter.
constexpr std::array<std::string_view, kTextAnchorCount> kAnchorNames = {
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
constexpr std::array<std::string_view, 2> kHorizontalNames = {"Wrap", "Overflow"};
constexpr std::array<std::string_view, 2> kVerticalNames = {"Truncate", "Overflow"};

// The index of the field's value among names, by name or by number; fallback when absent or unknown.
template <size_t N>
int ReadNamed(const FieldReader& fields, const char* field, const std::array<std::string_view, N>& names,
              int fallback) {
  const rapidjson::Value* raw = fields.raw();
  // Checked before indexing, because rapidjson's operator[] needs the member to exist.
  if (!fields.Has(field)) return fallback;
  const rapidjson::Value& value = (*raw)[field];
  // The table's size bounds the number: 2 is valid for an anchor but not for a wrap mode, where it
  // falls through to the warning.
  if (value.IsInt() && value.GetInt() >= 0 && value.GetInt() < static_cast<int>(N)) return value.GetInt();
  if (value.IsString()) {
    for (size_t i = 0; i < N; ++i) {
      // The match is exact, so "upperleft" is unknown.
      if (names[i] == value.GetString()) return static_cast<int>(i);
    }
  }
  // The fallback indexes the table too, so it must be one of the enum's values.
  LogWarning("Text: unknown {0} in the template; it stays {1}", field, std::string(names[fallback]));
  return fallback;
}

}  // namespace

TextAnchor ReadTextAnchor(const FieldReader& fields, const char* name, TextAnchor fallback) {
  return static_cast<TextAnchor>(ReadNamed(fields, name, kAnchorNames, static_cast<int>(fallback)));
}

HorizontalWrapMode ReadHorizontalWrapMode(const FieldReader& fields, const char* name, HorizontalWrapMode fallback) {
  return static_cast<HorizontalWrapMode>(ReadNamed(fields, name, kHorizontalNames, static_cast<int>(fallback)));
}

VerticalWrapMode ReadVerticalWrapMode(const FieldReader& fields, const char* name, VerticalWrapMode fallback) {
  return static_cast<VerticalWrapMode>(ReadNamed(fields, name, kVerticalNames, static_cast<int>(fallback)));
}

}  // namespace engine
