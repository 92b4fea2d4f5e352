// Gradient keys, evaluation and template reading.
#include "engine/render/gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"

namespace engine {
namespace {

// NaN is tested first because std::clamp would pass it through, and a NaN time would break the
// ordering that sorting needs.
float Clamp01(float t) { return std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f); }

// The value of sorted keys at t: Value(key) reads a key, Mix(a, b, f) blends two values.
template <typename Key, typename ValueOf, typename Mix>
auto EvaluateKeys(const std::vector<Key>& keys, GradientMode mode, float t, ValueOf value, Mix mix) {
  // Needs at least one key, sorted by time. For keys at 0.2 and 0.6 and t = 0.3, after is the key
  // at 0.6: Fixed returns its value, while Blend mixes with f = 0.1 / 0.4 = 0.25.
  auto after = std::find_if(keys.begin(), keys.end(), [t](const Key& k) { return k.time >= t; });
  if (after == keys.end()) return value(keys.back());
  if (after == keys.begin() || mode == GradientMode::Fixed) return value(*after);
  const Key& before = *(after - 1);
  const float span = after->time - before.time;
  // The key before lies below t and the one after at or above it, so sorted keys give a positive
  // span; the test guards the division. Two keys at 0.5 make a hard step: t = 0.5 yields the
  // first, and anything just above starts from the second.
  const float f = span > 0 ? (t - before.time) / span : 1.0f;
  return mix(value(before), value(*after), f);
}

template <typename Key>
void SortKeys(std::vector<Key>& keys) {
  // Times are clamped before sorting, so keys at 1.5 and 1.2 both become 1 and keep their list
  // order.
  for (Key& k : keys) k.time = Clamp01(k.time);
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Each element of the array member `name` that is an object, as a reader.
template <typename Fn>
void ForEachObject(const FieldReader& fields, const char* name, Fn fn) {
  const rapidjson::Value* raw = fields.raw();
  if (!raw || !raw->IsObject()) return;
  auto member = raw->FindMember(name);
  if (member == raw->MemberEnd() || !member->value.IsArray()) return;
  for (const auto& item : member->value.GetArray()) {
    if (item.IsObject()) fn(FieldReader(&item));
  }
}

}  // namespace

// Goes through SetKeys so that both lists hold a key from the start; evaluation reads the last key
// without checking for an empty list.
Gradient::Gradient() { SetKeys({}, {}); }

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  if (colorKeys.empty()) colorKeys.push_back({Color{1, 1, 1, 1}, 0});
  if (alphaKeys.empty()) alphaKeys.push_back({1, 0});
  SortKeys(colorKeys);
  SortKeys(alphaKeys);
  color_keys_ = std::move(colorKeys);
  alpha_keys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
  t = Clamp01(t);
  Color out = EvaluateKeys(
      color_keys_, mode_, t, [](const GradientColorKey& k) { return k.color; },
      [](Color a, Color b, float f) {
        return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1};
      });
  // Replaces the alpha taken from the colour keys. The two lists may differ in length and times,
  // as each is searched separately.
  out.a = EvaluateKeys(
      alpha_keys_, mode_, t, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float a, float b, float f) { return a + (b - a) * f; });
  return out;
}

Gradient Gradient::Read(const FieldReader& fields) {
  Gradient gradient;
  std::vector<GradientColorKey> colors;
  ForEachObject(fields, "colorKeys", [&colors](const FieldReader& key) {
    colors.push_back({key.Colour("color", Color{1, 1, 1, 1}), key.Float("time", 0)});
  });
  std::vector<GradientAlphaKey> alphas;
  ForEachObject(fields, "alphaKeys", [&alphas](const FieldReader& key) {
    alphas.push_back({key.Float("alpha", 1), key.Float("time", 0)});
  });
  // A missing array, or one without objects, leaves its list empty here, and SetKeys then supplies
  // the default key.
  gradient.SetKeys(std::move(colors), std::move(alphas));
  // The match is exact; any other text keeps Blend.
  if (fields.String("mode") == "Fixed") gradient.SetMode(GradientMode::Fixed);
  return gradient;
}

}  // namespace engine
