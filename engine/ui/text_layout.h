// How a Text lays out in its rectangle: where the block sits (nine anchors) and what happens to text
// wider or taller than the rectangle.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

class FieldReader;

// Values in this order from 0, as scripts see them (engine.TextAnchor).
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
inline constexpr int kTextAnchorCount = 9;

// 0 left, 1 centre, 2 right.
inline int HorizontalPart(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }
// 0 upper, 1 middle, 2 lower.
inline int VerticalPart(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }

// Wrap breaks lines at the rectangle's width; Overflow lets them run past its sides.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate shows only the lines that fit the rectangle's height whole; Overflow shows them all.
enum class VerticalWrapMode { Truncate, Overflow };

// Template fields: the value's name ("UpperLeft", "Overflow", ...) or its number. Absent: fallback;
// an unknown name or number is a warning naming the field, and the fallback.
TextAnchor ReadTextAnchor(const FieldReader& fields, const char* name, TextAnchor fallback);
HorizontalWrapMode ReadHorizontalWrapMode(const FieldReader& fields, const char* name, HorizontalWrapMode fallback);
VerticalWrapMode ReadVerticalWrapMode(const FieldReader& fields, const char* name, VerticalWrapMode fallback);

}  // namespace engine
