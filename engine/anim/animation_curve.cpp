// Curve property names, key modes and evaluation between keys.
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

// Searched in both directions, by text and by value, so each property needs one row with a text of
// its own.
constexpr std::array<std::pair<CurveProperty, const char*>, 13> kPropertyNames{{
    {CurveProperty::LocalPositionX, "localPosition.x"},
    {CurveProperty::LocalPositionY, "localPosition.y"},
    {CurveProperty::LocalPositionZ, "localPosition.z"},
    {CurveProperty::LocalEulerX, "localEulerAngles.x"},
    {CurveProperty::LocalEulerY, "localEulerAngles.y"},
    {CurveProperty::LocalEulerZ, "localEulerAngles.z"},
    {CurveProperty::LocalScaleX, "localScale.x"},
    {CurveProperty::LocalScaleY, "localScale.y"},
    {CurveProperty::LocalScaleZ, "localScale.z"},
    {CurveProperty::ColorR, "color.r"},
    {CurveProperty::ColorG, "color.g"},
    {CurveProperty::ColorB, "color.b"},
    {CurveProperty::ColorA, "color.a"},
}};

// Cubic Hermite blend. Tangents are slopes per second, so they are scaled by the span: from value
// 0 at time 0 to 10 at time 2, time 1 gives s = 0.5 and a result of 5 with flat tangents, or 6
// when a's outTangent is 4. The two keys' times must differ, as span is a divisor.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent.value_or(0) + h01 * b.value +
         h11 * span * b.inTangent.value_or(0);
}

// The slope through a key's neighbours, flat at the curve's ends.
float NeighbourSlope(const std::vector<Keyframe>& keys, size_t i) {
  if (i == 0 || i + 1 >= keys.size()) return 0;
  const float span = keys[i + 1].time - keys[i - 1].time;
  // Keys (0, 0), (1, 5) and (2, 8) give the middle one (8 - 0) / 2 = 4. When both neighbours share
  // one time the slope is 0, which avoids dividing by zero.
  return span > 0 ? (keys[i + 1].value - keys[i - 1].value) / span : 0;
}

}  // namespace

bool CurvePropertyFromName(std::string_view name, CurveProperty* property) {
  for (const auto& [value, text] : kPropertyNames) {
    if (name == text) {
      *property = value;
      return true;
    }
  }
  return false;
}

const char* CurvePropertyName(CurveProperty property) {
  for (const auto& [value, text] : kPropertyNames) {
    if (value == property) return text;
  }
  return "";
}

// Depends on the enum's order: ColorR must come before the other colours and after every other
// property.
bool IsColorProperty(CurveProperty property) { return property >= CurveProperty::ColorR; }

bool KeyModeFromName(std::string_view name, KeyMode* mode) {
  if (name == "linear") {
    *mode = KeyMode::Linear;
  } else if (name == "constant") {
    *mode = KeyMode::Constant;
  } else if (name == "smooth") {
    *mode = KeyMode::Smooth;
  } else {
    return false;
  }
  return true;
}

AnimationCurve::AnimationCurve(std::string path, CurveProperty property, std::vector<Keyframe> keys)
    : path_(std::move(path)), property_(property), keys_(std::move(keys)) {
  // Sorting comes first because the slopes use neighbours. It is stable, so keys at one time keep
  // their given order, which decides the value Evaluate jumps to.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (!keys_[i].inTangent) keys_[i].inTangent = NeighbourSlope(keys_, i);
    if (!keys_[i].outTangent) keys_[i].outTangent = NeighbourSlope(keys_, i);
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // This return and the next hold the end values outside the keys, and guarantee that the search
  // below finds a key with another before it.
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`: keys at the same time count as a jump to the later one.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
  // b lies after time and a at or before it, so b.time - a.time is above 0. The earlier key's mode
  // governs the stretch between them.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  switch (a.mode) {
    case KeyMode::Constant:
      return a.value;
    case KeyMode::Smooth:
      return Hermite(a, b, time);
    case KeyMode::Linear:
      break;
  }
  return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
}

}  // namespace engine
