// Blending clip values per channel and writing them to transforms and graphics.
#include "engine/anim/animation_pose.h"

#include <algorithm>

#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {

// Mixes clip curves into one value per target and property, then writes the results to transforms,
// images and texts. Add gathers weighted sums by layer in channels_; Apply turns them into final
// values and empties the list. The target's present value fills whatever weight the clips leave,
// so clips meant to blend with each other must all be added before Apply.
Transform* ResolvePath(GameObject& root, const std::string& path) {
  if (path.empty()) return root.transform();
  return root.transform()->Find(path);
}

// The colour a curve animates: the target's Image, else its Text.
bool ReadColor(const GameObject& object, Color* color) {
  if (auto* image = object.GetComponent<Image>()) {
    *color = image->color();
    return true;
  }
  if (auto* text = object.GetComponent<Text>()) {
    *color = text->color();
    return true;
  }
  return false;
}

void WriteColor(const GameObject& object, Color color) {
  if (auto* image = object.GetComponent<Image>()) {
    image->SetColor(color);
  } else if (auto* text = object.GetComponent<Text>()) {
    text->SetColor(color);
  }
}

// The component of a position, Euler or scale vector a property addresses (x 0, y 1, z 2).
int AxisOf(CurveProperty property) {
  // Relies on the enum listing position, Euler and scale as x, y, z triples: LocalScaleY is 7
  // places after LocalPositionX, and 7 % 3 gives 1. Colour properties must not come here.
  return (static_cast<int>(property) - static_cast<int>(CurveProperty::LocalPositionX)) % 3;
}

float& Axis(Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

float& ColorChannel(Color& c, CurveProperty property) {
  switch (property) {
    case CurveProperty::ColorR: return c.r;
    case CurveProperty::ColorG: return c.g;
    case CurveProperty::ColorB: return c.b;
    // Alpha takes the default branch, so callers must check IsColorProperty first.
    default: return c.a;
  }
}

}  // namespace

void PoseBlender::Add(GameObject& root, const AnimationClip& clip, float time, float weight, int layer) {
  if (weight <= 0) return;
  const float clamped = std::clamp(time, 0.0f, clip.length());
  for (const AnimationCurve& curve : clip.curves()) {
    Transform* target = ResolvePath(root, curve.path());
    if (!target) continue;
    Color unused;
    // Only the return value matters here: it tells whether the target has anything to colour.
    if (IsColorProperty(curve.property()) && !ReadColor(*target->gameObject(), &unused)) continue;
    Channel& channel = ChannelFor(target, curve.property());
    auto sum = std::find_if(channel.layers.begin(), channel.layers.end(),
                            [layer](const LayerSum& s) { return s.layer == layer; });
    if (sum == channel.layers.end()) sum = channel.layers.insert(channel.layers.end(), LayerSum{layer, 0, 0});
    // Values 10 and 20 at weights 1 and 3 on one layer leave sums of 70 and 4, which Blend
    // averages to 17.5.
    sum->weighted_values += weight * curve.Evaluate(clamped);
    sum->weights += weight;
  }
}

// The returned reference lasts only until the next new channel, since emplace_back may move the
// storage.
PoseBlender::Channel& PoseBlender::ChannelFor(Transform* target, CurveProperty property) {
  for (Channel& channel : channels_) {
    if (channel.target == target && channel.property == property) return channel;
  }
  return channels_.emplace_back(Channel{target, property, {}});
}

float PoseBlender::Blend(std::vector<LayerSum>& layers, float current) {
  std::sort(layers.begin(), layers.end(), [](const LayerSum& a, const LayerSum& b) { return a.layer > b.layer; });
  float left = 1;
  float value = 0;
  for (const LayerSum& sum : layers) {
    if (sum.weights <= 0 || left <= 0) continue;
    const float share = left * std::min(sum.weights, 1.0f);
    value += share * (sum.weighted_values / sum.weights);
    left -= share;
  }
  return value + left * current;
}

void PoseBlender::Apply() {
  // One write per vector per target: Euler angles read back from a rotation need not be the ones
  // written, so a target's angles are set together.
  for (size_t i = 0; i < channels_.size(); ++i) {
    // ApplyTarget clears the target of each channel it handles, so later channels of the same
    // target are skipped here.
    Transform* target = channels_[i].target;
    if (target) ApplyTarget(target);
  }
  channels_.clear();
}

void PoseBlender::ApplyTarget(Transform* target) {
  // Starting from the present values keeps the axes that no curve drives unchanged when the whole
  // vector is written.
  Vector3 position = target->localPosition();
  Vector3 euler = target->localEulerAngles();
  Vector3 scale = target->localScale();
  Color color;
  const bool has_color = ReadColor(*target->gameObject(), &color);
  bool moved = false, turned = false, scaled = false, coloured = false;
  for (Channel& channel : channels_) {
    if (channel.target != target) continue;
    channel.target = nullptr;  // done with it
    const CurveProperty p = channel.property;
    // Colours are taken out first; the range tests below split the rest by enum order, so
    // reordering CurveProperty would send values to the wrong vector.
    if (IsColorProperty(p)) {
      if (!has_color) continue;
      float& c = ColorChannel(color, p);
      c = Blend(channel.layers, c);
      coloured = true;
    } else if (p <= CurveProperty::LocalPositionZ) {
      float& v = Axis(position, AxisOf(p));
      v = Blend(channel.layers, v);
      moved = true;
    } else if (p <= CurveProperty::LocalEulerZ) {
      float& v = Axis(euler, AxisOf(p));
      v = Blend(channel.layers, v);
      turned = true;
    } else {
      float& v = Axis(scale, AxisOf(p));
      v = Blend(channel.layers, v);
      scaled = true;
    }
  }
  if (moved) target->SetLocalPosition(position);
  if (turned) target->SetLocalEulerAngles(euler);
  if (scaled) target->SetLocalScale(scale);
  if (coloured) WriteColor(*target->gameObject(), color);
}

}  // namespace engine
