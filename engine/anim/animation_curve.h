// AnimationCurve: one animated property (a transform or colour channel) of the object or of a child
// named by its relative path, as keys over time.
//
// Between two keys the curve moves as the earlier key's mode says:
//   Linear    a straight line to the next key (the default);
//   Constant  holds the key's value until the next key;
//   Smooth    a cubic Hermite segment using the keys' out and in tangents (value per second); a key
//             with no authored tangent gets the slope between its neighbours (flat at the ends).
// Before the first key the curve holds the first value, after the last key the last value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class CurveProperty {
  LocalPositionX, LocalPositionY, LocalPositionZ,
  LocalEulerX, LocalEulerY, LocalEulerZ,
  LocalScaleX, LocalScaleY, LocalScaleZ,
  ColorR, ColorG, ColorB, ColorA,
};

// "localPosition.x" ... "localEulerAngles.z", "localScale.x" ..., "color.r" ... "color.a".
bool CurvePropertyFromName(std::string_view name, CurveProperty* property);
const char* CurvePropertyName(CurveProperty property);
bool IsColorProperty(CurveProperty property);

enum class KeyMode { Linear, Constant, Smooth };
bool KeyModeFromName(std::string_view name, KeyMode* mode);

struct Keyframe {
  float time = 0;
  float value = 0;
  KeyMode mode = KeyMode::Linear;
  // Smooth only; unset ones are filled from the neighbours when the curve is built.
  std::optional<float> inTangent;
  std::optional<float> outTangent;
};

class AnimationCurve {
 public:
  // Keys are sorted by time; a curve needs at least one.
  AnimationCurve(std::string path, CurveProperty property, std::vector<Keyframe> keys);

  const std::string& path() const { return path_; }
  CurveProperty property() const { return property_; }
  const std::vector<Keyframe>& keys() const { return keys_; }

  float Evaluate(float time) const;

 private:
  std::string path_;
  CurveProperty property_;
  std::vector<Keyframe> keys_;
};

}  // namespace engine
