// PoseBlender: gathers the values clips give an object's channels (one transform or colour property
// of the object or a child) and writes the blend once per target.
//
// Blending: within a layer the states' values are averaged by weight; higher layers come first and
// take min(their total weight, 1) of what is left; whatever weight is left over keeps the channel's
// current value. A lone state at weight 1 sets the value outright.
#pragma once

#include <vector>

#include "engine/anim/animation_curve.h"

namespace engine {

class AnimationClip;
class GameObject;
class Transform;

class PoseBlender {
 public:
  // Adds every curve of clip evaluated at time (clamped to the clip); curves whose path names no
  // child, and colour curves on a target without an Image or Text, are skipped.
  void Add(GameObject& root, const AnimationClip& clip, float time, float weight, int layer);
  // Writes every channel gathered, then forgets them.
  void Apply();

 private:
  struct LayerSum {
    int layer;
    float weighted_values;
    float weights;
  };
  struct Channel {
    Transform* target;
    CurveProperty property;
    std::vector<LayerSum> layers;
  };

  Channel& ChannelFor(Transform* target, CurveProperty property);
  void ApplyTarget(Transform* target);
  static float Blend(std::vector<LayerSum>& layers, float current);

  std::vector<Channel> channels_;
};

}  // namespace engine
